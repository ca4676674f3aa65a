#!/bin/sh
# Regenerates the raster images of this folder from the vector sources below:
# the two dashboard thumbnails (drawn at 2x their 200-unit card size) and the small
# colour wordmark (3x its 16-unit footer height). Needs ffmpeg built with librsvg.
set -eu
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { # source.svg output.png width height
    ffmpeg -hide_banner -loglevel error -y -width "$3" -height "$4" -i "$1" \
        -frames:v 1 -pix_fmt rgba -compression_level 100 -pred mixed "$2"
}

cat > "$work/assessments_thumbnail.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
  <rect width="200" height="200" fill="#E7EBF4"/>
  <circle cx="100" cy="112" r="72" fill="#3E66B9" fill-opacity="0.12"/>
  <path d="M36 172h128" stroke="#172957" stroke-opacity="0.2" stroke-width="4" stroke-linecap="round"/>
  <g fill="none" stroke="#172957" stroke-width="14" stroke-linecap="round" stroke-linejoin="round">
    <path d="M100 84 78 124l40 4-10 37h18"/>
    <path d="M102 88h46"/>
  </g>
  <circle cx="94" cy="64" r="13" fill="#172957"/>
  <circle cx="158" cy="52" r="20" fill="#3E66B9"/>
  <path d="M149 52.5l6.5 6.5 11.5-12.5" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
</svg>
EOF

cat > "$work/prescriptions_thumbnail.svg" <<'EOF'
<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">
  <rect width="200" height="200" fill="#EAF9F6"/>
  <circle cx="100" cy="112" r="72" fill="#38BFA7" fill-opacity="0.15"/>
  <path d="M36 172h128" stroke="#172957" stroke-opacity="0.2" stroke-width="4" stroke-linecap="round"/>
  <g fill="none" stroke="#172957" stroke-width="14" stroke-linecap="round" stroke-linejoin="round">
    <path d="M70 38 98 80h16l28-42"/>
    <path d="M106 80l-4 34"/>
    <path d="M102 114l32 12 2 38h14"/>
    <path d="M102 114 78 140l-26 22"/>
  </g>
  <circle cx="106" cy="56" r="13" fill="#172957"/>
  <circle cx="164" cy="76" r="20" fill="#38BFA7"/>
  <path d="M159 66.5v19l15-9.5z" fill="#FFFFFF" stroke="#FFFFFF" stroke-width="3" stroke-linejoin="round"/>
</svg>
EOF

# The colour form of kelo_logo_white.svg: same geometry, coral mark, navy letters.
sed -e 's/<circle cx="10" cy="12" r="7" fill="none" stroke="#FFFFFF"/<circle cx="10" cy="12" r="7" fill="none" stroke="#F58E65"/' \
    -e 's/<circle cx="10" cy="12" r="2" fill="#FFFFFF"/<circle cx="10" cy="12" r="2" fill="#F58E65"/' \
    -e 's/#FFFFFF/#172957/g' kelo_logo_white.svg > "$work/kelo_logo_small.svg"

render "$work/assessments_thumbnail.svg" assessments_thumbnail.png 400 400
render "$work/prescriptions_thumbnail.svg" prescriptions_thumbnail.png 400 400
render "$work/kelo_logo_small.svg" kelo_logo_small.png 208 48
