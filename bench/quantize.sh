#!/usr/bin/env bash
# palslots quantize against pngquant and ImageMagick 6, on the same images
# in one run: scikit-image's photographs (astronaut, chelsea, coffee,
# motorcycle_left, logo) and the first twenty RGBA sprites of freedroid-data
# by path. For each image and tool it prints
#
#   - the quality figure: the mean Oklab distance, times 100, between each
#     opaque pixel (alpha 128 or more) of the image and the same pixel of
#     the 16-color image the tool wrote, measured for every tool alike by
#     bench/quantize_measure.py; palslots' image is the picture indexed to
#     the slot it made (nearest color in Oklab, no dithering, by the same
#     script), and the figure palslots printed must be the one measured
#   - the wall time, the median of 5 runs (hyperfine): palslots quantize
#     reading and checking the PNG, making the palette and the figure and
#     writing the custom-palette file; `pngquant --nofs 16`; and
#     `/usr/bin/convert IMG -dither None -colors 16 OUT.png`, each writing
#     its PNG
#
# and the geometric means. Then, where Emscripten is installed, the time of
# the palette in the page's engine: bench/quantize_timing.cpp built natively
# (g++) and as WebAssembly (em++, the page's flags: -O2 for the palette, as
# web/CMakeLists.txt builds it, -Oz for the rest) and run by Node on the
# photographs, each build's colors and figure compared byte for byte.
#
# It exits 1 when palslots is outside its bounds: on any image a figure
# above pngquant's or ImageMagick's, or a time above pngquant's; a
# geometric mean above 0.85 times pngquant's; a 512 x 512 photograph
# (astronaut, chelsea, coffee) quantized from its pixels in 100 ms or more
# in WebAssembly; or the two builds giving different palettes.
#
#   bench/quantize.sh            builds the release preset first
#   PALSLOTS=path bench/quantize.sh   measures that palslots instead
set -euo pipefail
cd "$(dirname "$0")/.."

python=/usr/bin/python3
measure=$PWD/bench/quantize_measure.py
if [[ -z ${PALSLOTS:-} ]]; then
    cmake --workflow --preset release >/dev/null
    PALSLOTS=$PWD/build/release/palslots
fi
palslots=$PALSLOTS
for tool in pngquant /usr/bin/convert hyperfine; do
    command -v "$tool" >/dev/null || { echo "bench/quantize.sh: $tool is missing (pngquant imagemagick hyperfine)" >&2; exit 1; }
done

skimage=$("$python" -c 'import os, skimage; print(os.path.join(os.path.dirname(skimage.__file__), "data"))')
images=()
for name in astronaut chelsea coffee motorcycle_left logo; do
    images+=("$skimage/$name.png")
done
mapfile -t sprites < <("$python" - <<'PY'
import glob
from PIL import Image
found = [p for p in sorted(glob.glob("/usr/share/games/freedroid/**/*.png", recursive=True))
         if Image.open(p).mode == "RGBA"]
print("\n".join(found[:20]))
PY
)
((${#sprites[@]} == 20)) || { echo "bench/quantize.sh: fewer than 20 RGBA sprites under /usr/share/games/freedroid (freedroid-data)" >&2; exit 1; }
images+=("${sprites[@]}")

repo=$PWD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$repo/examples/ramps.bin" "$work/game.bin"
cd "$work"

# median_ms COMMAND: the median wall time of 5 runs, in milliseconds.
median_ms() {
    hyperfine -N --warmup 1 --runs 5 --export-csv times.csv "$1" >/dev/null 2>&1
    awk -F, 'NR == 2 { printf "%.1f", $4 * 1000 }' times.csv
}

# shorter PATH: the image's name, its folder's with it for a sprite.
shorter() {
    case $1 in
    /usr/share/games/freedroid/graphics/*/*) echo "${1#/usr/share/games/freedroid/graphics/}" ;;
    *) basename "$1" ;;
    esac
}

status=0
printf '%-26s %8s %8s %8s  %9s %9s %9s  %s\n' image palslots pngquant magick "ms ours" "ms pngq" "ms magick" verdict
log_ours=0 log_pngquant=0 log_magick=0
for image in "${images[@]}"; do
    printed=$("$palslots" quantize game.bin "$image" --slot 3 --output out.bin)
    "$palslots" show out.bin --json >slots.json
    "$python" "$measure" map "$image" slots.json 3 ours.png
    ours=$("$python" "$measure" measure "$image" ours.png)
    [[ $printed = *", mean error $ours" ]] ||
        { echo "bench/quantize.sh: palslots printed \"$printed\", measured $ours" >&2; status=1; }
    pngquant --nofs 16 --force --output pngquant.png -- "$image"
    pngquant_figure=$("$python" "$measure" measure "$image" pngquant.png)
    /usr/bin/convert "$image" -dither None -colors 16 magick.png
    magick_figure=$("$python" "$measure" measure "$image" magick.png)
    ours_ms=$(median_ms "$palslots quantize game.bin $image --slot 3 --output out.bin")
    pngquant_ms=$(median_ms "pngquant --nofs 16 --force --output pngquant.png -- $image")
    magick_ms=$(median_ms "/usr/bin/convert $image -dither None -colors 16 magick.png")
    verdict=ok
    awk -v o="$ours" -v p="$pngquant_figure" -v m="$magick_figure" -v t="$ours_ms" -v tp="$pngquant_ms" \
        'BEGIN { exit !(o <= p && o <= m && t <= tp) }' || { verdict=OUT; status=1; }
    printf '%-26s %8s %8s %8s  %9s %9s %9s  %s\n' "$(shorter "$image")" "$ours" "$pngquant_figure" \
        "$magick_figure" "$ours_ms" "$pngquant_ms" "$magick_ms" "$verdict"
    # Geometric means over the figures, each at least 0.01 (an exact palette's 0).
    read -r log_ours log_pngquant log_magick < <(awk -v a="$log_ours" -v b="$log_pngquant" -v c="$log_magick" \
        -v o="$ours" -v p="$pngquant_figure" -v m="$magick_figure" \
        'function f(x) { return log(x < 0.01 ? 0.01 : x) }
         BEGIN { printf "%.12f %.12f %.12f\n", a + f(o), b + f(p), c + f(m) }')
done
n=${#images[@]}
read -r geo_ours geo_pngquant geo_magick ratio < <(awk -v a="$log_ours" -v b="$log_pngquant" -v c="$log_magick" -v n="$n" \
    'BEGIN { printf "%.2f %.2f %.2f %.3f\n", exp(a / n), exp(b / n), exp(c / n), exp((a - b) / n) }')
verdict=ok
awk -v r="$ratio" 'BEGIN { exit !(r <= 0.85) }' || { verdict=OUT; status=1; }
printf '%-26s %8s %8s %8s  %s\n' "geometric mean ($n)" "$geo_ours" "$geo_pngquant" "$geo_magick" \
    "palslots / pngquant $ratio (bound 0.85): $verdict"

if command -v em++ >/dev/null && command -v node >/dev/null; then
    sources=("$repo/src/core/oklab.cpp" "$repo/src/core/srgb_gamut.cpp" "$repo/src/core/formats/png_chunks.cpp"
        "$repo/src/core/formats/png_image_data.cpp" "$repo/src/core/formats/png_pixels.cpp" "$repo/src/core/text_lines.cpp")
    flags=(-std=c++20 -ffp-contract=off -I"$repo/src/core" -I"$repo/src/core/formats" -isystem /usr/include/stb)
    g++ -O2 -fno-tree-slp-vectorize "${flags[@]}" "$repo/bench/quantize_timing.cpp" "$repo/src/core/picture_palette.cpp" \
        "${sources[@]}" -o timing
    export EMSDK_PYTHON=/usr/bin/python3 NODE_PATH=/usr/share/nodejs
    em++ -O2 "${flags[@]}" -c "$repo/src/core/picture_palette.cpp" -o picture_palette.o
    em++ -Oz "${flags[@]}" "$repo/bench/quantize_timing.cpp" picture_palette.o "${sources[@]}" \
        -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sSINGLE_FILE=1 -o timing.js
    photos=("${images[@]:0:5}")
    ./timing "${photos[@]}" >native.txt
    node timing.js "${photos[@]}" >wasm.txt
    echo
    printf '%-26s %12s %12s  %s\n' "WebAssembly (Node)" "ms whole" "ms quantize" "verdict"
    while read -r path whole _ _ quantize _; do
        verdict=ok
        case $path in
        */astronaut.png | */chelsea.png | */coffee.png)
            awk -v t="$quantize" 'BEGIN { exit !(t < 100) }' || { verdict=OUT; status=1; } ;;
        *) verdict=shown ;;
        esac
        printf '%-26s %12s %12s  %s\n' "$(basename "$path")" "$whole" "$quantize" "$verdict"
    done <wasm.txt
    if cmp -s <(sed 's/ [0-9.]* ms whole, [0-9.]* ms from pixels//' native.txt) \
        <(sed 's/ [0-9.]* ms whole, [0-9.]* ms from pixels//' wasm.txt); then
        echo "g++ and Emscripten: the same colors and figures, to the last bit"
    else
        echo "g++ and Emscripten gave different palettes:" && cat native.txt wasm.txt
        status=1
    fi
else
    echo "(no em++ or node: the WebAssembly timing is left out)"
fi
exit "$status"
