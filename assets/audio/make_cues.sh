#!/bin/sh
# Regenerates the four spoken-audio cues of the exercise players from pure tones, so the
# files carry no third-party recording. Needs ffmpeg with libmp3lame.
set -eu
cd "$(dirname "$0")"

# note START FREQ LENGTH DECAY: a bell-like partial (fundamental plus a soft octave) that
# starts at START seconds, rises over 6 ms so it does not click, decays exponentially and is
# faded to silence by START+LENGTH.
note() {
    printf '+if(between(t,%s,%s+%s),' "$1" "$1" "$3"
    printf '(sin(2*PI*%s*(t-%s))+0.25*sin(4*PI*%s*(t-%s)))' "$2" "$1" "$2" "$1"
    printf '*min(1,(t-%s)/0.006)*exp(-(t-%s)*%s)*min(1,(%s+%s-t)/0.03),0)' "$1" "$1" "$4" "$1" "$3"
}

# cue NAME SECONDS GAIN EXPRESSION
cue() {
    ffmpeg -hide_banner -loglevel error -y \
        -f lavfi -i "aevalsrc=exprs='$3*(0$4)':s=44100:d=$2" \
        -ac 1 -c:a libmp3lame -b:a 64k -map_metadata -1 "$1"
}

# Welcome: a rising major arpeggio (C5 E5 G5) that rings out.
cue audio-welcome.mp3 1.3 0.28 \
    "$(note 0.00 523.25 1.25 3.5)$(note 0.13 659.25 1.12 3.5)$(note 0.26 783.99 1.0 3)"

# Half way: two short, equal beeps.
cue audio-half-way.mp3 0.5 0.5 \
    "$(note 0.00 880 0.16 14)$(note 0.22 880 0.16 14)"

# Count-down: three ticks, the last one a fifth higher, like "3, 2, 1, go".
cue audio-countdown.mp3 1.2 0.5 \
    "$(note 0.00 659.25 0.14 16)$(note 0.32 659.25 0.14 16)$(note 0.64 987.77 0.5 5)"

# Complete: a quick climb to the octave, then the major chord held and fading.
cue audio-complete.mp3 1.5 0.22 \
    "$(note 0.00 523.25 0.14 8)$(note 0.10 659.25 0.14 8)$(note 0.20 783.99 0.14 8)$(note 0.30 1046.50 1.18 2.5)$(note 0.30 659.25 1.18 2.5)$(note 0.30 783.99 1.18 2.5)"
