#!/usr/bin/env bash
# Whole-process benchmark: palconv's release build against the floor, a
# minimal static C program (bench/floor.c) that makes the same system calls
# and writes the same bytes. Converting one slot of a 1 KiB file, it prints
#
#   - instructions (valgrind --tool=callgrind): repeatable on a noisy machine
#   - peak resident memory (/usr/bin/time), the median of 5 runs
#   - the wall-time ratio measured side by side (hyperfine), shown only
#   - the write system calls that reach the output file (strace)
#   - instructions for a 6 GiB sparse input beside the 1 KiB one
#   - instructions of palslots unpacking all 16 slots and packing them back,
#     each against 16 palconv runs
#   - palslots unpacking 200 files in one run against 200 runs of one file,
#     on the disk (the build folder) and on tmpfs (/dev/shm): the flushes
#     (fsync) and renames made (strace -c -f), the instructions, and the
#     wall time (hyperfine), shown only
#   - instructions of palslots recoloring 4096 x 4096 indexed PNGs, whose
#     cost is checking the art whole (every chunk's CRC, the image data
#     inflated to its end, each row's filter type and index), against zlib
#     inflating the same image data (bench/inflate.c): the example knight
#     scaled up (4 bits a pixel), 4096 x 4096 pixels of noise (8 MiB that
#     do not deflate, where every byte's CRC adds the most) and 8-bit art
#     with more than 16 entries (whose pixels past 16 are counted)
#   - instructions of palslots remap indexing 1024 x 1024 RGB art to a slot,
#     each dithering, against recolor --from of the same art
#   - the peak memory of palslots learn from 1024 x 1024 noise, a color a
#     pixel, against recolor --from of the same art
#   - the instructions of palslots recolor --vision of 512 x 512 noise and
#     its peak memory over that 1024 x 1024 noise, against recolor --from
#     alone
#
# and exits 1 when palconv is outside its bounds: at most 1.2 times the
# floor's instructions and 1.5 times its peak memory, one write of the
# output, and within 2% of the 1 KiB cost for the 6 GiB input; or when a
# palslots run costs as much as 16 palconv runs, a recolor more than 2.5
# times zlib's inflating, a remap more than 2 times recolor --from, a
# learn more than 2 times its peak memory, or a recolor --vision more than
# 1.5 times recolor --from's instructions or memory.
# Then it runs the in-process Google Benchmark of the formatting path, for
# reading.
#
#   bench/run.sh            builds the release and bench presets first
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset release >/dev/null
cmake --workflow --preset bench >/dev/null
mkdir -p build/floor
cc -O2 -static -o build/floor/floor bench/floor.c
cc -O2 -o build/floor/inflate bench/inflate.c -lz
palconv=$PWD/build/release/palconv
floor=$PWD/build/floor/floor
inflate=$PWD/build/floor/inflate

repo=$PWD
work=$(mktemp -d)
disk=$(mktemp -d -p "$repo/build")
shm=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$work" "$disk" "$shm"' EXIT
cp examples/ramps.bin "$work/small.bin"
truncate -s 6G "$work/big.bin"
dd if=examples/ramps.bin of="$work/big.bin" bs=64 skip=3 seek=3 count=1 conv=notrunc status=none
cd "$work"

# Both programs must write the same bytes for the comparison to mean anything.
"$palconv" small.bin palconv.pal 3 >/dev/null
"$floor" small.bin floor.pal 3 >/dev/null
cmp palconv.pal floor.pal

instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

peak_rss_kib() {
    local runs=()
    for _ in 1 2 3 4 5; do
        runs+=("$(/usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)")  # the last line: after any warning
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 3p
}

output_writes() {
    strace -f -o "$work/strace.out" -e trace=openat,write "$@" >/dev/null
    local fd
    fd=$(sed -n 's/^.*openat(.*"out\.pal".* = \([0-9]*\)$/\1/p' "$work/strace.out")
    grep -c "^[0-9]* *write($fd," "$work/strace.out" || true
}

# ratio A B: A / B with three decimals
ratio() {
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'
}

p_instr=$(instructions "$palconv" small.bin out.pal 3)
f_instr=$(instructions "$floor" small.bin out.pal 3)
big_instr=$(instructions "$palconv" big.bin out.pal 3)
p_rss=$(peak_rss_kib "$palconv" small.bin out.pal 3)
f_rss=$(peak_rss_kib "$floor" small.bin out.pal 3)
writes=$(output_writes "$palconv" small.bin out.pal 3)
hyperfine -N --warmup 20 --runs 300 --export-csv "$work/wall.csv" \
    "$palconv small.bin out.pal 3" "$floor small.bin out.pal 3" >/dev/null 2>&1
p_wall=$(awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$work/wall.csv")
f_wall=$(awk -F, 'NR == 3 { printf "%.3f", $4 * 1000 }' "$work/wall.csv")

instr_ratio=$(ratio "$p_instr" "$f_instr")
rss_ratio=$(ratio "$p_rss" "$f_rss")
wall_ratio=$(ratio "$p_wall" "$f_wall")
big_ratio=$(ratio "$big_instr" "$p_instr")

# within VALUE LOW HIGH: LOW <= VALUE <= HIGH
within() {
    awk -v value="$1" -v low="$2" -v high="$3" 'BEGIN { exit !(low <= value && value <= high) }'
}

status=0
row() {  # row FIGURE PALCONV FLOOR RATIO BOUND LOW HIGH
    local verdict=ok
    [[ $6 = - ]] && verdict=shown
    [[ $6 = - ]] || within "$4" "$6" "$7" || verdict=OUT
    printf '%-28s %10s %10s %7s %8s  %s\n' "$1" "$2" "$3" "$4" "$5" "$verdict"
    [[ $verdict != OUT ]]
}

printf '%-28s %10s %10s %7s %8s  %s\n' figure palconv floor ratio bound verdict
row "instructions, 1 KiB input" "$p_instr" "$f_instr" "$instr_ratio" "<= 1.20" 0 1.20 || status=1
row "peak RSS KiB, 1 KiB input" "$p_rss" "$f_rss" "$rss_ratio" "<= 1.50" 0 1.50 || status=1
row "wall time ms, median" "$p_wall" "$f_wall" "$wall_ratio" - - - || true
row "instructions, 6 GiB input" "$big_instr" - "$big_ratio" "1 +- 0.02" 0.98 1.02 || status=1
row "write calls to the output" "$writes" - "$writes" "= 1" 1 1 || status=1

# palslots: one process for the whole file against 16 palconv runs.
mkdir slots
palslots=$OLDPWD/build/release/palslots
unpack_instr=$(instructions "$palslots" unpack small.bin --output-dir slots)
pack_instr=$(instructions "$palslots" pack slots/packed.bin slots/small-{0..15}.pal)
cmp slots/packed.bin small.bin
sixteen=$((p_instr * 16))
echo
printf '%-28s %10s %10s %7s %8s  %s
' figure palslots "16 palconv" ratio bound verdict
row "instructions, unpack 16" "$unpack_instr" "$sixteen" "$(ratio "$unpack_instr" "$sixteen")" "< 1" 0 0.999 || status=1
row "instructions, pack 16" "$pack_instr" "$sixteen" "$(ratio "$pack_instr" "$sixteen")" "< 1" 0 0.999 || status=1

# palslots unpack of 200 files: in one run, every file written, then
# flushed, then renamed, then the folder flushed once; against 200 runs,
# each flushing its 16 files and its folder. On the disk the flushes are
# the cost; on tmpfs they cost nothing.
syscalls() {  # syscalls NAME COMMAND...: how many NAME calls COMMAND makes, its children's too
    local name=$1
    shift
    strace -f -c -o "$work/strace.count" -e trace=fsync,rename,renameat,renameat2 "$@" >/dev/null
    awk -v name="$name" '$NF == name { print $4; found = 1 } END { if (!found) print 0 }' "$work/strace.count"
}
# count_row FIGURE ONE_RUN RUNS WANT: a row whose one-run figure must be WANT.
count_row() {
    local verdict=ok
    (($2 == $4)) || verdict=OUT
    printf '%-28s %10s %10s %7s %8s  %s\n' "$1" "$2" "$3" "$(ratio "$2" "$3")" "= $4" "$verdict"
    [[ $verdict = ok ]]
}
cat >"$work/each.sh" <<'SH'
for file in "$1"/in/*.bin; do "$2" unpack "$file" --output-dir "$1/out" || exit 1; done
SH
echo
printf '%-28s %10s %10s %7s %8s  %s\n' figure "one run" "200 runs" ratio bound verdict
for place in disk shm; do
    folder=${!place}
    kind=$(df --output=fstype "$folder" | tail -1)
    mkdir -p "$folder/in" "$folder/out"
    for ((i = 0; i < 200; i++)); do
        cp small.bin "$folder/in/f$i.bin"
    done
    one=("$palslots" unpack "$folder"/in/*.bin --output-dir "$folder/out")
    each=(bash "$work/each.sh" "$folder" "$palslots")
    echo "on $place ($kind, $folder): 200 files of 16 slots, 3200 outputs"
    one_fsync=$(syscalls fsync "${one[@]}")
    each_fsync=$(syscalls fsync "${each[@]}")
    one_rename=$(syscalls rename "${one[@]}")
    each_rename=$(syscalls rename "${each[@]}")
    count_row "  fsync calls" "$one_fsync" "$each_fsync" 3201 || status=1
    count_row "  rename calls" "$one_rename" "$each_rename" 3200 || status=1
    if [[ $place = disk ]]; then
        one_instr=$(instructions "${one[@]}")
        single_instr=$(instructions "$palslots" unpack "$folder/in/f0.bin" --output-dir "$folder/out")
        each_instr=$((single_instr * 200))
        row "  instructions (200 x one)" "$one_instr" "$each_instr" "$(ratio "$one_instr" "$each_instr")" "< 1" 0 0.999 ||
            status=1
    fi
    hyperfine -N --warmup 1 --runs 5 --export-csv "$work/batch.csv" "${one[*]}" "${each[*]}" >/dev/null 2>&1
    one_wall=$(awk -F, 'NR == 2 { printf "%.3f", $4 }' "$work/batch.csv")
    each_wall=$(awk -F, 'NR == 3 { printf "%.3f", $4 }' "$work/batch.csv")
    row "  wall time s, median" "$one_wall" "$each_wall" "$(ratio "$one_wall" "$each_wall")" - - - || true
done

# palslots recolor: the art checked whole and its palette swapped, against
# zlib inflating the same image data. The art is made with Pillow (Debian's
# /usr/bin/python3).
/usr/bin/python3 - "$OLDPWD/examples/knight.png" <<'PY'
import random, sys
from PIL import Image
knight = Image.open(sys.argv[1])
knight.resize((4096, 4096), Image.NEAREST).save("knight-4096.png", bits=4, transparency=0)
random.seed(1)
noise = Image.new("P", (4096, 4096))
noise.putpalette(knight.getpalette()[:48])
noise.putdata([random.randrange(16) for _ in range(4096 * 4096)])
noise.save("noise-4096.png", bits=4)
wide = knight.resize((4096, 4096), Image.NEAREST)
wide.putpalette(knight.getpalette()[:48] * 16)
wide.save("knight-4096-256.png", bits=8)
PY
recolor() { instructions "$palslots" recolor small.bin "$1" --slot 3 --output recolored.png; }
inflating() { instructions "$inflate" "$1"; }
echo
printf '%-28s %10s %10s %7s %8s  %s\n' figure palslots "zlib" ratio bound verdict
for art in knight-4096 noise-4096 knight-4096-256; do
    "$inflate" "$art.png" >/dev/null || { echo "zlib cannot inflate $art.png"; exit 1; }
done
knight_instr=$(recolor knight-4096.png)
knight_zlib=$(inflating knight-4096.png)
noise_instr=$(recolor noise-4096.png)
noise_zlib=$(inflating noise-4096.png)
wide_instr=$(recolor knight-4096-256.png)
wide_zlib=$(inflating knight-4096-256.png)
row "instructions, recolor 4096px" "$knight_instr" "$knight_zlib" "$(ratio "$knight_instr" "$knight_zlib")" "<= 2.50" 0 2.50 ||
    status=1
row "  the same, 8 MiB of noise" "$noise_instr" "$noise_zlib" "$(ratio "$noise_instr" "$noise_zlib")" "<= 2.50" 0 2.50 ||
    status=1
row "  8 bits, 256 entries" "$wide_instr" "$wide_zlib" "$(ratio "$wide_instr" "$wide_zlib")" "<= 2.50" 0 2.50 ||
    status=1

# palslots remap: 1024 x 1024 RGB art indexed to a slot, each dithering,
# against recolor --from of the same art, which decodes and encodes as
# much: a photo-like gradient with noise (558,000 colors, each's nearest
# worked out once) and the knight scaled up (a few colors, where diffusion
# alone, which cannot remember a color's nearest, works every pixel out:
# 1.84 times recolor --from, whose output of few colors deflates cheaply).
/usr/bin/python3 - "$OLDPWD/examples/knight.png" <<'PY'
import random, sys
from PIL import Image
random.seed(1)
side = 1024
photo = Image.new("RGB", (side, side))
photo.putdata([((x * 255) // side ^ random.randrange(8), (y * 255) // side ^ random.randrange(8),
                ((x + y) * 255) // (2 * side) ^ random.randrange(8)) for y in range(side) for x in range(side)])
photo.save("photo-1024.png")
Image.open(sys.argv[1]).convert("RGB").resize((side, side), Image.NEAREST).save("knight-1024.png", transparency=None)
PY
echo
printf '%-28s %10s %10s %7s %8s  %s\n' figure remap "--from" ratio bound verdict
for art in photo-1024 knight-1024; do
    from_instr=$(instructions "$palslots" recolor small.bin "$art.png" --slot 3 --from 4 --output from.png)
    for dither in none ordered diffusion; do
        remap_instr=$(instructions "$palslots" remap small.bin "$art.png" --slot 3 --dither "$dither" --output remapped.png)
        row "remap $art $dither" "$remap_instr" "$from_instr" "$(ratio "$remap_instr" "$from_instr")" "<= 2.00" 0 2.00 ||
            status=1
    done
done

# palslots learn: a recolor of 1024 x 1024 noise, each pixel a color of its
# own, taught to the sprite remap made of it; its peak memory against
# recolor --from of the same art (a count kept a color would take 2.9 times).
/usr/bin/python3 - <<'PY'
import random
from PIL import Image
random.seed(2)
Image.frombytes("RGB", (1024, 1024), random.randbytes(1024 * 1024 * 3)).save("noise-1024.png")
PY
"$palslots" remap small.bin noise-1024.png --slot 3 --output noise-sprite.png
from_rss=$(peak_rss_kib "$palslots" recolor small.bin noise-1024.png --slot 3 --from 4 --output from.png)
learn_rss=$(peak_rss_kib "$palslots" learn small.bin noise-sprite.png noise-1024.png --slot 3 --output learned.bin)
echo
printf '%-28s %10s %10s %7s %8s  %s\n' figure learn "--from" ratio bound verdict
row "peak RSS KiB, learn noise" "$learn_rss" "$from_rss" "$(ratio "$learn_rss" "$from_rss")" "<= 2.00" 0 2.00 || status=1

# palslots recolor --vision: noise as a deutan viewer sees it, each of its
# colors seen once as it is recolored, against recolor --from alone (seeing
# the PNG recolor wrote, decoded and deflated again, took 2.4 times its
# instructions and 2.2 times its memory): the instructions over 512 x 512
# pixels of noise, which callgrind counts in a quarter of the time, the
# memory over the 1024 x 1024 above.
/usr/bin/python3 - <<'PY'
import random
from PIL import Image
random.seed(3)
Image.frombytes("RGB", (512, 512), random.randbytes(512 * 512 * 3)).save("noise-512.png")
PY
from_instr=$(instructions "$palslots" recolor small.bin noise-512.png --slot 3 --from 4 --output from.png)
seen_instr=$(instructions "$palslots" recolor small.bin noise-512.png --slot 3 --from 4 --vision deutan --output seen.png)
seen_rss=$(peak_rss_kib "$palslots" recolor small.bin noise-1024.png --slot 3 --from 4 --vision deutan --output seen.png)
echo
printf '%-28s %10s %10s %7s %8s  %s\n' figure "--vision" "--from" ratio bound verdict
row "instructions, deutan 512" "$seen_instr" "$from_instr" "$(ratio "$seen_instr" "$from_instr")" "<= 1.50" 0 1.50 ||
    status=1
row "peak RSS KiB, deutan 1024" "$seen_rss" "$from_rss" "$(ratio "$seen_rss" "$from_rss")" "<= 1.50" 0 1.50 || status=1

echo
echo "in-process conversion (Google Benchmark):"
"$OLDPWD/build/bench/bench/convert_benchmark" --benchmark_min_time=0.2 2>/dev/null

if ((status != 0)); then
    echo "palconv or palslots is outside its bounds"
fi
exit "$status"
