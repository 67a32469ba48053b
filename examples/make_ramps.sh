#!/usr/bin/env bash
# Writes ramps.bin, the example custom-palette file: 16 slots of 16 colors.
# Slot n is a ramp from black up to one base color, so every slot is easy to
# recognise in a paint program: 0 grey, 1 red, 2 green, 3 blue, 4 yellow,
# 5 cyan, 6 magenta, 7 orange, 8 purple, 9 teal, 10 pink, 11 brown, 12 lime,
# 13 navy, 14 olive, 15 sky. Each color is 4 bytes: blue, green, red, spare.
set -eu
cd "$(dirname "$0")"

# base colors as red green blue
bases=(
    "255 255 255" "255 0 0" "0 255 0" "0 0 255"
    "255 255 0" "0 255 255" "255 0 255" "255 128 0"
    "128 0 255" "0 128 128" "255 128 192" "128 64 0"
    "128 255 0" "0 0 128" "128 128 0" "128 192 255"
)

escapes=''
for base in "${bases[@]}"; do
    read -r red green blue <<<"$base"
    for step in $(seq 1 16); do
        printf -v color '\\x%02x\\x%02x\\x%02x\\x00' \
            $((blue * step / 16)) $((green * step / 16)) $((red * step / 16))
        escapes+=$color
    done
done
# shellcheck disable=SC2059 # the format is the escapes themselves
printf "$escapes" >ramps.bin
