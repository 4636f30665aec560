#!/bin/sh
# Synthesises the character's six sounds into resources/sounds/TAMRIE.w00 .. TAMRIE.w05.
# Needs sox; the build does not, it takes the committed files. Sound n+1 of the character is
# file .w0n: walking, turning, conjuring, bump at the edge, hiding, unhiding.
# All are quiet (peaks near a quarter of full scale) and short, as they repeat during a run.
set -eu
cd "$(dirname "$0")/.."
out=resources/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

# Same seed each run, so regenerating gives the same bytes.
sox() { command sox -R "$@"; }

fmt="-r 22050 -b 16 -c 1 -e signed-integer"

# A short sine pluck: name, length, frequency (or sweep), fade-out.
pluck() {
    sox -n $fmt "$tmp/$1.wav" synth "$2" sine "$3" fade q 0.005 "$2" "$4"
}

# w00 walking: two soft, low taps like small feet on grass.
sox -n $fmt "$tmp/tap.wav" synth 0.09 brownnoise lowpass 900 fade q 0.004 0.09 0.08
pluck thump 0.09 150-90 0.08
sox -m "$tmp/tap.wav" "$tmp/thump.wav" "$tmp/step.wav"
sox -n $fmt "$tmp/gap.wav" trim 0 0.08
sox "$tmp/step.wav" "$tmp/gap.wav" "$tmp/step.wav" "$tmp/walk.wav" pad 0 0.02
sox "$tmp/walk.wav" -t wav "$out/TAMRIE.w00" norm -12

# w01 turning: a quick little upward swish.
sox -n $fmt "$tmp/swish.wav" synth 0.22 pinknoise bandpass 1800 1.5 fade q 0.03 0.22 0.15
pluck twirl 0.22 500-800 0.15
sox -m "$tmp/swish.wav" -v 0.6 "$tmp/twirl.wav" "$tmp/turn.wav"
sox "$tmp/turn.wav" -t wav "$out/TAMRIE.w01" norm -14

# w02 conjuring: a rising sparkle of four bell notes (C E G C) over a shimmer.
i=0
for note in 1047:0 1319:0.11 1568:0.22 2093:0.33; do
    f=${note%%:*}
    sox -n $fmt "$tmp/bell$i.wav" synth 0.45 sine "$f" sine "$((f * 2))" remix 1,2 \
        fade q 0.003 0.45 0.42 pad "${note#*:}" 0
    i=$((i + 1))
done
sox -n $fmt "$tmp/shimmer.wav" synth 0.8 whitenoise vol 0.15 highpass 5000 tremolo 18 80 \
    fade q 0.1 0.8 0.5
sox -m "$tmp/bell0.wav" "$tmp/bell1.wav" "$tmp/bell2.wav" "$tmp/bell3.wav" "$tmp/shimmer.wav" \
    "$tmp/conjure.wav"
sox "$tmp/conjure.wav" -t wav "$out/TAMRIE.w02" trim 0 0.8 norm -13

# w03 bump at the edge: a soft, rubbery "boing" that falls in pitch.
sox -n $fmt "$tmp/boing.wav" synth 0.35 sine 260-110 tremolo 22 40 fade q 0.004 0.35 0.3
sox "$tmp/boing.wav" -t wav "$out/TAMRIE.w03" norm -11

# w04 hide: a falling whistle that fades away.
pluck down 0.45 950-320 0.35
sox "$tmp/down.wav" -t wav "$out/TAMRIE.w04" tremolo 9 30 norm -14

# w05 unhide: the same whistle rising, ending on a tiny pop.
pluck up 0.4 320-950 0.1
pluck pop 0.05 1400 0.04
sox "$tmp/up.wav" "$tmp/pop.wav" "$tmp/unhide.wav"
sox "$tmp/unhide.wav" -t wav "$out/TAMRIE.w05" tremolo 9 30 norm -14

for n in 0 1 2 3 4 5; do
    soxi "$out/TAMRIE.w0$n" | grep -E 'Sample Rate|Channels|Precision|Duration' | tr -s ' ' | paste -sd' '
done
