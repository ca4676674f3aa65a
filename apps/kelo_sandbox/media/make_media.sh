#!/usr/bin/env bash
# Regenerates every media file the sandbox serves, from flat colours, drawn shapes,
# text and synthesised speech: nothing is downloaded and nothing is someone else's.
# Needs ffmpeg with libx264, libmp3lame and drawtext; speech uses ffmpeg's flite source
# and falls back to a short tone where that is missing.
#
#   apps/kelo_sandbox/media/make_media.sh          # everything
#   apps/kelo_sandbox/media/make_media.sh pain     # only files whose name contains "pain"
#
# The table at the end lists every file: kind|file|title|text|seconds|colour.
set -euo pipefail
cd "$(dirname "$0")"

only="${1:-}"
font="$(fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null || true)"
[ -f "$font" ] || font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
[ -f "$font" ] || { echo "make_media.sh: no DejaVu Sans Bold font found" >&2; exit 1; }
filters="$(ffmpeg -hide_banner -filters 2>/dev/null || true)"
has_flite=no
case "$filters" in *" flite "*) has_flite=yes ;; esac

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Bit-exact output and no metadata, so regenerating unchanged rows gives the same bytes.
ff() { ffmpeg -nostdin -hide_banner -loglevel error -y "$@"; }
exact=(-map_metadata -1 -fflags +bitexact -flags +bitexact)
x264=(-c:v libx264 -preset veryslow -crf 34 -tune animation -pix_fmt yuv420p -movflags +faststart -threads 1 -an)

# Text goes through files: drawtext and flite then need no escaping of quotes or colons.
text_file() { printf '%s' "$2" >"$work/$1.txt"; echo "$work/$1.txt"; }

# A stick figure that moves on a 2-second cycle; 4-second clips therefore loop cleanly.
# bob: the body rises and sinks while the arms swing against it; sway: it rocks sideways.
figure_chain() {
  local style="$1" title_file="$2" moveY='0' moveX='0' armY='0'
  case "$style" in
    bob)  moveY='40*sin(2*PI*t/2)'; armY='-40*sin(2*PI*t/2)' ;;
    sway) moveX='45*sin(2*PI*t/2)'; armY='25*sin(2*PI*t)' ;;
  esac
  printf '%s' "[0][1]overlay=x='157+$moveX':y='250+$moveY':eval=frame[a];" \
    "[a][2]overlay=x='80+$moveX':y='290+$armY':eval=frame[b];" \
    "[b][3]overlay=x=150:y=400:eval=frame[c];[c][3]overlay=x=192:y=400:eval=frame[d];" \
    "[d]drawtext=fontfile=$font:text='●':fontsize=96:fontcolor=white:x='(w-text_w)/2+$moveX':y='140+$moveY'," \
    "drawtext=fontfile=$font:textfile=$title_file:fontsize=$(title_size "$title_file"):fontcolor=white:x=(w-text_w)/2:y=60," \
    "drawbox=x=40:y=540:w=280:h=10:color=white@0.5:t=fill"
}

# Fits the title into the 360-pixel width.
title_size() {
  local length; length=$(wc -m <"$1")
  local size=$(( 560 / (length > 0 ? length : 1) ))
  echo $(( size > 34 ? 34 : (size < 16 ? 16 : size) ))
}

figure_inputs() {
  local colour="$1" seconds="$2"
  echo -f lavfi -i "color=c=$colour:s=360x640:r=15:d=$seconds" \
    -f lavfi -i "color=c=white:s=46x150:r=15:d=$seconds" \
    -f lavfi -i "color=c=0xF6C344:s=200x16:r=15:d=$seconds" \
    -f lavfi -i "color=c=white:s=18x140:r=15:d=$seconds"
}

make_clip() { # file title style seconds colour
  local title; title=$(text_file title "$2")
  # shellcheck disable=SC2046
  ff $(figure_inputs "$5" "$4") -f lavfi -i "color=c=white:s=360x8:r=15:d=$4" \
    -filter_complex "$(figure_chain "$3" "$title")[e];[e][4]overlay=x='-360+360*t/$4':y=610:eval=frame,format=yuv420p[v]" \
    -map '[v]' "${x264[@]}" "${exact[@]}" "$1"
}

# A figure lowering its arms over the clip while a seconds counter runs: scrubbing the
# video slider to the picture that matches the user gives the whole second it answers.
make_meter() { # file title seconds colour
  local title; title=$(text_file title "$2")
  local counter; counter=$(text_file counter '%{eif:t:d} s')
  # shellcheck disable=SC2046
  ff $(figure_inputs "$4" "$3") \
    -filter_complex "$(figure_chain still "$title")[e];[e]drawbox=x=300:y=250:w=6:h=300:color=white@0.6:t=fill[f];[f][2]overlay=x=100:y='250+280*t/$3':eval=frame,drawtext=fontfile=$font:textfile=$counter:fontsize=30:fontcolor=white:x=250:y=590,format=yuv420p[v]" \
    -map '[v]' "${x264[@]}" "${exact[@]}" "$1"
}

make_picture() { # file title colour
  local title; title=$(text_file title "$2")
  # shellcheck disable=SC2046
  ff $(figure_inputs "$3" 1) -filter_complex "$(figure_chain still "$title"),crop=360:480:0:40,scale=300:400[v]" \
    -map '[v]' -frames:v 1 -q:v 5 "${exact[@]}" "$1"
}

make_level() { # file description "i/n" colour
  local label; label=$(text_file label "$2")
  local level="${3%/*}" levels="${3#*/}" boxes="" i
  for ((i = 0; i < levels; i++)); do
    local fill="white@0.35"; ((i < level)) && fill="white"
    boxes+=",drawbox=x=$((215 - levels * 35 + i * 70 + 5)):y=170:w=60:h=40:color=$fill:t=fill"
  done
  ff -f lavfi -i "color=c=$4:s=430x280" \
    -vf "drawtext=fontfile=$font:textfile=$label:fontsize=$(title_size "$label"):fontcolor=white:x=(w-text_w)/2:y=80$boxes" \
    -frames:v 1 -q:v 5 "${exact[@]}" "$1"
}

make_thumb() { # file title colour
  local title; title=$(text_file title "$2")
  ff -f lavfi -i "color=c=$3:s=320x240" \
    -vf "drawbox=x=0:y=170:w=320:h=70:color=black@0.25:t=fill,drawtext=fontfile=$font:text='●':fontsize=110:fontcolor=white@0.85:x=(w-text_w)/2:y=30,drawtext=fontfile=$font:textfile=$title:fontsize=26:fontcolor=white:x=(w-text_w)/2:y=192" \
    -frames:v 1 -q:v 5 "${exact[@]}" "$1"
}

make_badge() { # file glyph colour
  local glyph; glyph=$(text_file glyph "$2")
  ff -f lavfi -i "color=c=$3:s=110x110" \
    -vf "drawtext=fontfile=$font:textfile=$glyph:fontsize=64:fontcolor=white:x=(w-text_w)/2:y=(h-text_h)/2" \
    -frames:v 1 "${exact[@]}" "$1"
}

make_poster() { # file title subtitle colour
  local title; title=$(text_file title "$2")
  local subtitle; subtitle=$(text_file subtitle "$3")
  ff -f lavfi -i "color=c=$4:s=480x320" \
    -vf "drawbox=x=0:y=0:w=480:h=320:color=white@0.12:t=40,drawtext=fontfile=$font:textfile=$title:fontsize=$(( $(title_size "$title") * 4 / 3 )):fontcolor=white:x=(w-text_w)/2:y=120,drawtext=fontfile=$font:textfile=$subtitle:fontsize=22:fontcolor=white@0.85:x=(w-text_w)/2:y=190" \
    -frames:v 1 -q:v 5 "${exact[@]}" "$1"
}

make_speech() { # file text
  local words; words=$(text_file words "$2")
  if [ "$has_flite" = yes ]; then
    ff -f lavfi -i "flite=textfile=$words:voice=slt" -ac 1 -ar 16000 -c:a libmp3lame -b:a 24k "${exact[@]}" "$1"
  else
    ff -f lavfi -i "sine=frequency=660:duration=0.6" -ac 1 -ar 16000 -c:a libmp3lame -b:a 24k "${exact[@]}" "$1"
  fi
}

while IFS='|' read -r kind file title text seconds colour; do
  [ -z "$kind" ] && continue
  case "$file" in *"$only"*) ;; *) continue ;; esac
  mkdir -p "$(dirname "$file")"
  case "$kind" in
    clip)    make_clip "$file" "$title" "$text" "$seconds" "$colour" ;;
    meter)   make_meter "$file" "$title" "$seconds" "$colour" ;;
    picture) make_picture "$file" "$title" "$colour" ;;
    level)   make_level "$file" "$title" "$text" "$colour" ;;
    thumb)   make_thumb "$file" "$title" "$colour" ;;
    badge)   make_badge "$file" "$text" "$colour" ;;
    poster)  make_poster "$file" "$title" "$text" "$colour" ;;
    speech)  make_speech "$file" "$text" ;;
    *) echo "make_media.sh: unknown kind $kind" >&2; exit 1 ;;
  esac
  echo "$file"
done <<'TABLE'
clip|exercises/chin_tucks.mp4|Chin Tucks|bob|4|0x2F6DB5
picture|exercises/chin_tucks.jpg|Chin Tucks|exercise|0|0x2F6DB5
speech|exercises/chin_tucks_name.mp3|Chin Tucks|Chin Tucks|0|
speech|exercises/chin_tucks_tips.mp3|Chin Tucks|Sit tall with your shoulders relaxed. Glide your chin straight back, as if making a double chin. Hold for two seconds, then let go.|0|
clip|exercises/neck_side_stretch.mp4|Neck Side Stretch|bob|4|0x2BAE96
picture|exercises/neck_side_stretch.jpg|Neck Side Stretch|exercise|0|0x2BAE96
speech|exercises/neck_side_stretch_name.mp3|Neck Side Stretch|Neck Side Stretch|0|
speech|exercises/neck_side_stretch_tips.mp3|Neck Side Stretch|Drop one ear towards your shoulder. Keep the opposite shoulder heavy. Breathe slowly into the stretch.|0|
clip|exercises/shoulder_rolls.mp4|Shoulder Rolls|sway|4|0xF0844F
picture|exercises/shoulder_rolls.jpg|Shoulder Rolls|exercise|0|0xF0844F
speech|exercises/shoulder_rolls_name.mp3|Shoulder Rolls|Shoulder Rolls|0|
speech|exercises/shoulder_rolls_tips.mp3|Shoulder Rolls|Lift your shoulders up towards your ears. Roll them back and down in a slow circle. Keep your neck long.|0|
clip|exercises/doorway_chest_stretch.mp4|Doorway Chest Stretch|bob|4|0x1D2F5C
picture|exercises/doorway_chest_stretch.jpg|Doorway Chest Stretch|exercise|0|0x1D2F5C
speech|exercises/doorway_chest_stretch_name.mp3|Doorway Chest Stretch|Doorway Chest Stretch|0|
speech|exercises/doorway_chest_stretch_tips.mp3|Doorway Chest Stretch|Rest your forearm on a door frame at shoulder height. Step through gently until your chest opens. Keep your ribs down.|0|
clip|exercises/band_pull_apart.mp4|Band Pull-Apart|bob|4|0x7A5CC2
picture|exercises/band_pull_apart.jpg|Band Pull-Apart|exercise|0|0x7A5CC2
speech|exercises/band_pull_apart_name.mp3|Band Pull-Apart|Band Pull-Apart|0|
speech|exercises/band_pull_apart_tips.mp3|Band Pull-Apart|Hold the band at shoulder height, arms straight. Pull it apart by squeezing your shoulder blades together. Return slowly.|0|
clip|exercises/thread_the_needle.mp4|Thread the Needle|sway|4|0xD9536F
picture|exercises/thread_the_needle.jpg|Thread the Needle|exercise|0|0xD9536F
speech|exercises/thread_the_needle_name.mp3|Thread the Needle|Thread the Needle|0|
speech|exercises/thread_the_needle_tips.mp3|Thread the Needle|Start on your hands and knees. Slide one arm under your body and let the shoulder rest down. Open back up towards the ceiling.|0|
clip|exercises/cat_cow.mp4|Cat-Cow|bob|4|0x3A8F5C
picture|exercises/cat_cow.jpg|Cat-Cow|exercise|0|0x3A8F5C
speech|exercises/cat_cow_name.mp3|Cat-Cow|Cat-Cow|0|
speech|exercises/cat_cow_tips.mp3|Cat-Cow|On hands and knees, round your back towards the ceiling. Then let your belly sink and lift your chest. Move with your breath.|0|
clip|exercises/knee_to_chest_stretch.mp4|Knee-to-Chest Stretch|bob|4|0xB07A2A
picture|exercises/knee_to_chest_stretch.jpg|Knee-to-Chest Stretch|exercise|0|0xB07A2A
speech|exercises/knee_to_chest_stretch_name.mp3|Knee-to-Chest Stretch|Knee-to-Chest Stretch|0|
speech|exercises/knee_to_chest_stretch_tips.mp3|Knee-to-Chest Stretch|Lie on your back and hug one knee towards your chest. Keep the other leg long or bent, whichever is comfortable. Let your lower back settle into the floor.|0|
clip|exercises/glute_bridge.mp4|Glute Bridge|sway|4|0x2F6DB5
picture|exercises/glute_bridge.jpg|Glute Bridge|exercise|0|0x2F6DB5
speech|exercises/glute_bridge_name.mp3|Glute Bridge|Glute Bridge|0|
speech|exercises/glute_bridge_tips.mp3|Glute Bridge|Lie on your back, knees bent, feet flat. Push through your heels and lift your hips. Squeeze at the top, then lower slowly.|0|
clip|exercises/hip_flexor_stretch.mp4|Hip Flexor Stretch|bob|4|0x2BAE96
picture|exercises/hip_flexor_stretch.jpg|Hip Flexor Stretch|exercise|0|0x2BAE96
speech|exercises/hip_flexor_stretch_name.mp3|Hip Flexor Stretch|Hip Flexor Stretch|0|
speech|exercises/hip_flexor_stretch_tips.mp3|Hip Flexor Stretch|Kneel on one knee with the other foot in front. Tuck your pelvis under and shift forward gently. Keep your chest tall.|0|
clip|exercises/wall_sit.mp4|Wall Sit|bob|4|0xF0844F
picture|exercises/wall_sit.jpg|Wall Sit|exercise|0|0xF0844F
speech|exercises/wall_sit_name.mp3|Wall Sit|Wall Sit|0|
speech|exercises/wall_sit_tips.mp3|Wall Sit|Lean your back against a wall and slide down. Stop with your knees above your ankles. Hold and breathe steadily.|0|
clip|exercises/calf_raises.mp4|Calf Raises|sway|4|0x1D2F5C
picture|exercises/calf_raises.jpg|Calf Raises|exercise|0|0x1D2F5C
speech|exercises/calf_raises_name.mp3|Calf Raises|Calf Raises|0|
speech|exercises/calf_raises_tips.mp3|Calf Raises|Stand tall near a wall for balance. Rise onto the balls of your feet. Lower your heels slowly.|0|
clip|exercises/ankle_circles.mp4|Ankle Circles|bob|4|0x7A5CC2
picture|exercises/ankle_circles.jpg|Ankle Circles|exercise|0|0x7A5CC2
speech|exercises/ankle_circles_name.mp3|Ankle Circles|Ankle Circles|0|
speech|exercises/ankle_circles_tips.mp3|Ankle Circles|Lift one foot off the floor. Draw slow circles with your toes. Change direction halfway.|0|
clip|exercises/child_s_pose.mp4|Child's Pose|bob|4|0xD9536F
picture|exercises/child_s_pose.jpg|Child's Pose|exercise|0|0xD9536F
speech|exercises/child_s_pose_name.mp3|Child's Pose|Child's Pose|0|
speech|exercises/child_s_pose_tips.mp3|Child's Pose|Kneel and sit back towards your heels. Reach your arms forward along the floor. Rest your forehead and breathe deeply.|0|
clip|exercises/banded_clamshell.mp4|Banded Clamshell|sway|4|0x3A8F5C
picture|exercises/banded_clamshell.jpg|Banded Clamshell|exercise|0|0x3A8F5C
speech|exercises/banded_clamshell_name.mp3|Banded Clamshell|Banded Clamshell|0|
speech|exercises/banded_clamshell_tips.mp3|Banded Clamshell|Lie on your side with a band above your knees. Keep your feet together and lift the top knee. Lower with control.|0|
clip|exercises/bodyweight_squat.mp4|Bodyweight Squat|bob|4|0xB07A2A
picture|exercises/bodyweight_squat.jpg|Bodyweight Squat|exercise|0|0xB07A2A
speech|exercises/bodyweight_squat_name.mp3|Bodyweight Squat|Bodyweight Squat|0|
speech|exercises/bodyweight_squat_tips.mp3|Bodyweight Squat|Feet shoulder-width apart, toes slightly out. Sit back and down with your chest up. Drive through your whole foot to stand.|0|
clip|exercises/push_up.mp4|Push-Up|bob|4|0x2F6DB5
picture|exercises/push_up.jpg|Push-Up|exercise|0|0x2F6DB5
speech|exercises/push_up_name.mp3|Push-Up|Push-Up|0|
speech|exercises/push_up_tips.mp3|Push-Up|Hands under your shoulders, body in one line. Lower your chest towards the floor. Press back up without letting your hips sag.|0|
clip|exercises/forearm_plank.mp4|Forearm Plank|sway|4|0x2BAE96
picture|exercises/forearm_plank.jpg|Forearm Plank|exercise|0|0x2BAE96
speech|exercises/forearm_plank_name.mp3|Forearm Plank|Forearm Plank|0|
speech|exercises/forearm_plank_tips.mp3|Forearm Plank|Elbows under your shoulders. Squeeze your glutes and brace your belly. Keep your head in line with your spine.|0|
clip|exercises/reverse_lunge.mp4|Reverse Lunge|bob|4|0xF0844F
picture|exercises/reverse_lunge.jpg|Reverse Lunge|exercise|0|0xF0844F
speech|exercises/reverse_lunge_name.mp3|Reverse Lunge|Reverse Lunge|0|
speech|exercises/reverse_lunge_tips.mp3|Reverse Lunge|Step one foot back and lower your back knee. Keep your front knee over your ankle. Push through the front heel to return.|0|
clip|exercises/dead_bug.mp4|Dead Bug|bob|4|0x1D2F5C
picture|exercises/dead_bug.jpg|Dead Bug|exercise|0|0x1D2F5C
speech|exercises/dead_bug_name.mp3|Dead Bug|Dead Bug|0|
speech|exercises/dead_bug_tips.mp3|Dead Bug|Lie on your back, arms up, knees over hips. Lower the opposite arm and leg slowly. Keep your lower back pressed down.|0|
clip|exercises/jumping_jacks.mp4|Jumping Jacks|sway|4|0x7A5CC2
picture|exercises/jumping_jacks.jpg|Jumping Jacks|exercise|0|0x7A5CC2
speech|exercises/jumping_jacks_name.mp3|Jumping Jacks|Jumping Jacks|0|
speech|exercises/jumping_jacks_tips.mp3|Jumping Jacks|Jump your feet out as your arms rise. Land softly on the balls of your feet. Keep a steady rhythm.|0|
clip|exercises/mountain_climbers.mp4|Mountain Climbers|bob|4|0xD9536F
picture|exercises/mountain_climbers.jpg|Mountain Climbers|exercise|0|0xD9536F
speech|exercises/mountain_climbers_name.mp3|Mountain Climbers|Mountain Climbers|0|
speech|exercises/mountain_climbers_tips.mp3|Mountain Climbers|Start in a high plank. Drive one knee towards your chest, then switch. Keep your hips level.|0|
clip|exercises/dumbbell_row.mp4|Dumbbell Row|bob|4|0x3A8F5C
picture|exercises/dumbbell_row.jpg|Dumbbell Row|exercise|0|0x3A8F5C
speech|exercises/dumbbell_row_name.mp3|Dumbbell Row|Dumbbell Row|0|
speech|exercises/dumbbell_row_tips.mp3|Dumbbell Row|Hinge forward with a flat back. Pull the dumbbell towards your hip. Lower it slowly.|0|
clip|exercises/goblet_squat.mp4|Goblet Squat|sway|4|0xB07A2A
picture|exercises/goblet_squat.jpg|Goblet Squat|exercise|0|0xB07A2A
speech|exercises/goblet_squat_name.mp3|Goblet Squat|Goblet Squat|0|
speech|exercises/goblet_squat_tips.mp3|Goblet Squat|Hold a dumbbell at your chest. Sit down between your heels. Stand tall and squeeze your glutes.|0|
clip|exercises/kettlebell_swing.mp4|Kettlebell Swing|bob|4|0x2F6DB5
picture|exercises/kettlebell_swing.jpg|Kettlebell Swing|exercise|0|0x2F6DB5
speech|exercises/kettlebell_swing_name.mp3|Kettlebell Swing|Kettlebell Swing|0|
speech|exercises/kettlebell_swing_tips.mp3|Kettlebell Swing|Hinge at the hips with the bell between your legs. Snap your hips forward to float the bell to chest height. Let it swing back and hinge again.|0|
clip|exercises/dumbbell_shoulder_press.mp4|Dumbbell Shoulder Press|bob|4|0x2BAE96
picture|exercises/dumbbell_shoulder_press.jpg|Dumbbell Shoulder Press|exercise|0|0x2BAE96
speech|exercises/dumbbell_shoulder_press_name.mp3|Dumbbell Shoulder Press|Dumbbell Shoulder Press|0|
speech|exercises/dumbbell_shoulder_press_tips.mp3|Dumbbell Shoulder Press|Hold the dumbbells at shoulder height. Press straight up without arching your back. Lower with control.|0|
clip|exercises/side_plank.mp4|Side Plank|sway|4|0xF0844F
picture|exercises/side_plank.jpg|Side Plank|exercise|0|0xF0844F
speech|exercises/side_plank_name.mp3|Side Plank|Side Plank|0|
speech|exercises/side_plank_tips.mp3|Side Plank|Lie on your side, elbow under your shoulder. Lift your hips into a straight line. Keep your top hip stacked.|0|
clip|exercises/bird_dog.mp4|Bird Dog|bob|4|0x1D2F5C
picture|exercises/bird_dog.jpg|Bird Dog|exercise|0|0x1D2F5C
speech|exercises/bird_dog_name.mp3|Bird Dog|Bird Dog|0|
speech|exercises/bird_dog_tips.mp3|Bird Dog|On hands and knees, reach one arm forward. Extend the opposite leg back. Keep your hips square to the floor.|0|
clip|exercises/high_knees.mp4|High Knees|bob|4|0x7A5CC2
picture|exercises/high_knees.jpg|High Knees|exercise|0|0x7A5CC2
speech|exercises/high_knees_name.mp3|High Knees|High Knees|0|
speech|exercises/high_knees_tips.mp3|High Knees|Run on the spot, knees to hip height. Pump your arms. Stay light on your feet.|0|
clip|exercises/bench_dips.mp4|Bench Dips|sway|4|0xD9536F
picture|exercises/bench_dips.jpg|Bench Dips|exercise|0|0xD9536F
speech|exercises/bench_dips_name.mp3|Bench Dips|Bench Dips|0|
speech|exercises/bench_dips_tips.mp3|Bench Dips|Hands on the bench edge behind you. Bend your elbows to lower your hips. Press back up through your palms.|0|
clip|exercises/world_s_greatest_stretch.mp4|World's Greatest Stretch|bob|4|0x3A8F5C
picture|exercises/world_s_greatest_stretch.jpg|World's Greatest Stretch|exercise|0|0x3A8F5C
speech|exercises/world_s_greatest_stretch_name.mp3|World's Greatest Stretch|World's Greatest Stretch|0|
speech|exercises/world_s_greatest_stretch_tips.mp3|World's Greatest Stretch|Step into a long lunge. Put the same-side hand down and turn the other arm up. Follow your hand with your eyes.|0|
thumb|assessments/toe_touch_thumb.jpg|Toe Touch|assessment|0|0x2BAE96
meter|assessments/toe_touch.mp4|Toe Touch|meter|8|0x7A5CC2
thumb|assessments/neck_rotation_thumb.jpg|Neck Rotation|assessment|0|0xF0844F
clip|assessments/neck_rotation.mp4|Neck Rotation|bob|4|0xD9536F
level|assessments/values/back_comfort_0.jpg|No discomfort|1/4|0|0x1D2F5C
level|assessments/values/back_comfort_1.jpg|Stiff in the morning|2/4|0|0x7A5CC2
level|assessments/values/back_comfort_2.jpg|Aches most days|3/4|0|0xD9536F
level|assessments/values/back_comfort_3.jpg|Pain that limits me|4/4|0|0x3A8F5C
thumb|assessments/lower_back_comfort_thumb.jpg|Lower Back Comfort|assessment|0|0x1D2F5C
level|assessments/values/hip_hinge_1.jpg|Back rounds early|1/3|0|0x7A5CC2
level|assessments/values/hip_hinge_2.jpg|Slight rounding|2/3|0|0xD9536F
level|assessments/values/hip_hinge_3.jpg|Flat back to mid-shin|3/3|0|0x3A8F5C
thumb|assessments/hip_hinge_thumb.jpg|Hip Hinge|assessment|0|0x7A5CC2
level|assessments/values/deep_squat_1.jpg|Heels lift, thighs above parallel|1/3|0|0xD9536F
level|assessments/values/deep_squat_2.jpg|Heels down, thighs at parallel|2/3|0|0x3A8F5C
level|assessments/values/deep_squat_3.jpg|Heels down, full depth|3/3|0|0xB07A2A
level|assessments/values/balance_1.jpg|Under 10 seconds|1/3|0|0xB07A2A
level|assessments/values/balance_2.jpg|10 to 30 seconds|2/3|0|0x2F6DB5
level|assessments/values/balance_3.jpg|More than 30 seconds|3/3|0|0x2BAE96
clip|assessments/shoulder_reach.mp4|Shoulder Reach|sway|4|0x1D2F5C
meter|assessments/seated_twist.mp4|Seated Twist|meter|6|0x7A5CC2
level|assessments/values/wall_angel_1.jpg|Arms can't stay on the wall|1/3|0|0xF0844F
level|assessments/values/wall_angel_2.jpg|Arms slide halfway|2/3|0|0x1D2F5C
level|assessments/values/wall_angel_3.jpg|Full slide, arms on the wall|3/3|0|0x7A5CC2
level|assessments/values/pain_0.jpg|No pain|1/5|0|0x7A5CC2
level|assessments/values/pain_1.jpg|Mild|2/5|0|0xD9536F
level|assessments/values/pain_2.jpg|Moderate|3/5|0|0x3A8F5C
level|assessments/values/pain_3.jpg|Strong|4/5|0|0xB07A2A
level|assessments/values/pain_4.jpg|Severe|5/5|0|0x2F6DB5
badge|series/lower_body_check.png|Lower Body Check|L|0|0x2BAE96
badge|series/upper_body_check.png|Upper Body Check|U|0|0xF0844F
badge|info/relief_start.png|start|♥|0|0xD9536F
badge|info/relief_done.png|done|✓|0|0x3A8F5C
poster|workouts/two_minute_desk_reset.jpg|Two-Minute Desk Reset|2 min · Mobility|0|0x2BAE96
poster|workouts/morning_mobility_flow.jpg|Morning Mobility Flow|10 min · Mobility|0|0xF0844F
poster|workouts/lower_body_strength.jpg|Lower Body Strength|20 min · Strength|0|0x1D2F5C
poster|workouts/core_crusher.jpg|Core Crusher|10 min · Strength|0|0x7A5CC2
poster|workouts/kettlebell_power.jpg|Kettlebell Power|20 min · Strength|0|0xD9536F
poster|workouts/upper_body_band_burner.jpg|Upper Body Band Burner|15 min · Strength|0|0x3A8F5C
poster|workouts/cardio_quick_burst.jpg|Cardio Quick Burst|10 min · Cardio|0|0xB07A2A
poster|workouts/back_care_basics.jpg|Back Care Basics|10 min · Mobility|0|0x2F6DB5
TABLE
