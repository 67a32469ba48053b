#!/usr/bin/env bash
# End-to-end cases for palconv, run through the built executable.
#
#   cli_test.sh CASE LINE_END COMMAND...
#
# CASE names one case_* function below; LINE_END is lf or crlf, the console's
# line end on the tool's platform; COMMAND runs the tool (an emulator and the
# executable, or the executable alone). Exit status: 0 when every check of the
# case held, 1 when one failed, 77 when the case cannot run here (the reason
# is printed).
set -u

case_name=$1
line_end=$2
shift 2
tool=("$@")
[[ ${tool[-1]} = /* ]] || tool[-1]=$PWD/${tool[-1]}

work=$(mktemp -d)
trap 'umount "$work/small" 2>/dev/null; chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

skip() {
    echo "SKIP: $*"
    exit 77
}

windows() {
    [[ $line_end = crlf ]]
}

# The console text of a message: each "\n" becomes the platform's line end.
console() {
    if windows; then
        printf '%s' "${1//$'\n'/$'\r\n'}"
    else
        printf '%s' "$1"
    fi
}

# run ARGS...: runs the tool; leaves its output in $work/stdout and
# $work/stderr and its exit status in $status.
run() {
    "${tool[@]}" "$@" >"$work/stdout" 2>"$work/stderr"
    status=$?
}

# expect STATUS MESSAGE ARGS...: runs the tool and checks its exit status,
# its standard output (exactly MESSAGE, line ends as the platform's) and
# that nothing reached standard error.
expect() {
    local want_status=$1 want_stdout=$2
    shift 2
    run "$@"
    local what="palconv $*"
    [[ $status = "$want_status" ]] || fail "$what: exit status $status, expected $want_status"
    if ! cmp -s "$work/stdout" <(console "$want_stdout"); then
        fail "$what: standard output $(od -c "$work/stdout" | head -5), expected $(console "$want_stdout" | od -c | head -5)"
    fi
    [[ ! -s $work/stderr ]] || fail "$what: wrote to standard error: $(head -c 300 "$work/stderr")"
}

# The JASC-PAL text palconv must write for slot OFFSET of FILE, built here
# independently of the tool: a 68-byte buffer holding 255 then zeros, the
# slot's bytes over it, then the three header lines and 256 color lines.
expected_palette() {
    local file=$1 offset=$2 i=0 value
    local -a buffer=(255)
    for ((i = 1; i < 68; i++)); do buffer[i]=0; done
    i=0
    for value in $(dd if="$file" bs=64 skip="$offset" count=1 status=none | od -An -tu1 -v); do
        buffer[i]=$value
        i=$((i + 1))
    done
    printf 'JASC-PAL\r\n0100\r\n256\r\n'
    for ((i = 0; i < 17; i++)); do
        printf '%d %d %d\r\n' "${buffer[i * 4 + 2]}" "${buffer[i * 4 + 1]}" "${buffer[i * 4]}"
    done
    for ((i = 0; i < 239; i++)); do printf '0 0 0\r\n'; done
}

# expect_palette OUTPUT INPUT OFFSET: OUTPUT holds the palette of that slot.
expect_palette() {
    if ! cmp -s "$1" <(expected_palette "$2" "$3"); then
        fail "$1 is not the palette of slot $3 of $2: $(cmp "$1" <(expected_palette "$2" "$3") 2>&1)"
    fi
}

# make_palette_file FILE SIZE: FILE gets SIZE bytes, byte i being
# (i * 7 + 1) mod 256, so that every slot differs from every other.
make_palette_file() {
    local escapes='' escape i
    for ((i = 0; i < $2; i++)); do
        printf -v escape '\\x%02x' $(((i * 7 + 1) % 256))
        escapes+=$escape
    done
    printf "$escapes" >"$1"
}

# keep FILE: remembers FILE's bytes; unchanged FILE checks them.
keep() {
    cp -p "$1" "$work/kept.$(basename "$1")"
}

unchanged() {
    cmp -s "$1" "$work/kept.$(basename "$1")" || fail "$1 was changed"
}

usage_text='Tessarune Custom Palette Converter by Pemberlux
-------------------------------------
Usage: inputfile outputfile offset
Offset should be a value between 0 and 15
'

case_usage() {
    make_palette_file in.bin 1024
    printf 'keep me' >kept.pal
    keep in.bin
    keep kept.pal
    expect 0 "$usage_text"
    expect 0 "$usage_text" in.bin
    expect 0 "$usage_text" in.bin new.pal
    expect 0 "$usage_text" in.bin new.pal 3 extra
    expect 0 "$usage_text" in.bin kept.pal
    expect 0 "$usage_text" in.bin kept.pal 3 4
    [[ ! -e new.pal ]] || fail "the usage text created the output"
    unchanged in.bin
    unchanged kept.pal
}

case_conversion() {
    make_palette_file in.bin 1024
    keep in.bin
    local offset
    for offset in 0 3 15; do
        expect 0 $'Done!\n' in.bin out$offset.pal $offset
        expect_palette out$offset.pal in.bin $offset
    done
    # An existing output is emptied and written anew.
    head -c 5000 /dev/zero >old.pal
    expect 0 $'Done!\n' in.bin old.pal 7
    expect_palette old.pal in.bin 7
    unchanged in.bin
}

case_offsets() {
    make_palette_file in.bin 1024
    keep in.bin
    local large=$'Offset too large - adjusting offset to 15\n'
    local small=$'Offset too small - adjusting offset to 0\n'
    local row text warning slot
    # text | warning | slot converted
    while IFS='|' read -r text warning slot; do
        case $warning in
            large) warning=$large ;;
            small) warning=$small ;;
            *) warning='' ;;
        esac
        expect 0 "${warning}Done!"$'\n' in.bin out.pal "$text"
        expect_palette out.pal in.bin "$slot"
    done <<'ROWS'
16|large|15
99|large|15
-1|small|0
abc||0
||0
 7||7
+7||7
010||10
0x10||0
12abc||12
2147483648|large|15
4294967301|large|15
9223372036854775808|large|15
-2147483649|small|0
-4294967296|small|0
ROWS
    unchanged in.bin
}

case_short_inputs() {
    make_palette_file full.bin 1024
    head -c 98 full.bin >short.bin
    head -c 64 full.bin >one_slot.bin
    : >empty.bin
    local row input offset
    for row in short.bin:1 one_slot.bin:1 empty.bin:0 empty.bin:9; do
        input=${row%:*} offset=${row#*:}
        keep "$input"
        expect 0 $'Done!\n' "$input" out.pal "$offset"
        expect_palette out.pal "$input" "$offset"
        unchanged "$input"
    done
    # Spot checks of the model above: the short file's entry 9 keeps only
    # blue and green, and an empty read leaves 255 in the first blue byte.
    expect 0 $'Done!\n' short.bin out.pal 1
    [[ $(sed -n 12p out.pal) = $'0 '"$(((97 * 7 + 1) % 256)) $(((96 * 7 + 1) % 256))"$'\r' ]] ||
        fail "line 12 of the short file's palette reads $(sed -n 12p out.pal | od -c)"
    expect 0 $'Done!\n' empty.bin out.pal 0
    [[ $(sed -n 4p out.pal) = $'0 0 255\r' ]] || fail "an empty read must give line 4 as 0 0 255"
}

case_open_errors() {
    make_palette_file in.bin 1024
    keep in.bin
    mkdir folder
    expect 1 $'Error opening missing.bin!\n' missing.bin out.pal 3
    # The open error comes before the slot number is read: no warning.
    expect 1 $'Error opening missing.bin!\n' missing.bin out.pal 99
    [[ ! -e out.pal ]] || fail "a missing input must leave the output uncreated"
    printf 'keep me' >kept.pal
    keep kept.pal
    expect 1 $'Error opening missing.bin!\n' missing.bin kept.pal 99
    unchanged kept.pal
    expect 1 $'Error opening !\n' '' out.pal 3
    expect 1 $'Error opening folder!\n' folder out.pal 3
    expect 1 $'Error opening no/such/folder/out.pal!\n' in.bin no/such/folder/out.pal 3
    expect 1 $'Error opening !\n' in.bin '' 3
    expect 1 $'Error opening folder!\n' in.bin folder 3
    unchanged in.bin
}

# as_unprivileged COMMAND...: runs COMMAND as an ordinary user when this
# runs as root, since root opens read-only files for writing.
as_unprivileged() {
    if [[ $(id -u) = 0 ]]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
    else
        "$@"
    fi
}

case_permissions() {
    windows && skip "POSIX permission bits do not apply to the Windows build"
    if [[ $(id -u) = 0 ]]; then
        command -v setpriv >/dev/null || skip "running as root and setpriv is missing: cannot test as an ordinary user"
        chmod 755 "$work"
        as_unprivileged test -x "${tool[-1]}" ||
            skip "running as root and the user nobody cannot run ${tool[-1]}: no ordinary user to test as"
    fi
    make_palette_file in.bin 1024
    make_palette_file read_only.bin 1024
    printf 'keep me' >read_only.pal
    chmod 666 in.bin  # the ordinary user opens it for update
    chmod 444 read_only.bin read_only.pal
    mkdir sealed
    chmod 555 sealed
    keep read_only.bin
    keep read_only.pal
    chmod 777 "$work"  # the ordinary user writes its outputs here
    tool=(as_unprivileged "${tool[@]}")
    expect 1 $'Error opening read_only.bin!\n' read_only.bin out.pal 3
    [[ ! -e out.pal ]] || fail "an input that cannot be opened must leave the output uncreated"
    expect 1 $'Error opening read_only.pal!\n' in.bin read_only.pal 3
    expect 1 $'Error opening sealed/out.pal!\n' in.bin sealed/out.pal 3
    expect 0 $'Done!\n' in.bin out.pal 3
    expect_palette out.pal in.bin 3
    unchanged read_only.bin
    unchanged read_only.pal
}

case_same_file() {
    make_palette_file in.bin 1024
    keep in.bin
    mkdir sub
    expect 1 $'Error opening in.bin: same file as in.bin!\n' in.bin in.bin 3
    expect 1 $'Error opening ./sub/../in.bin: same file as in.bin!\n' in.bin ./sub/../in.bin 3
    expect 1 "Error opening $work/in.bin: same file as in.bin!"$'\n' in.bin "$work/in.bin" 3
    if ln in.bin hard.bin 2>/dev/null; then
        expect 1 $'Error opening hard.bin: same file as in.bin!\n' in.bin hard.bin 3
        expect 1 $'Error opening in.bin: same file as hard.bin!\n' hard.bin in.bin 3
    else
        fail "cannot make a hard link here"
    fi
    if windows; then
        # Windows spellings: backslashes, and names that differ only in case.
        expect 1 $'Error opening .\\sub\\..\\in.bin: same file as in.bin!\n' in.bin '.\sub\..\in.bin' 3
        expect 1 $'Error opening IN.BIN: same file as in.bin!\n' in.bin IN.BIN 3
    fi
    ln -s in.bin link.bin
    expect 1 $'Error opening link.bin: same file as in.bin!\n' in.bin link.bin 3
    expect 1 $'Error opening in.bin: same file as link.bin!\n' link.bin in.bin 3
    unchanged in.bin
    # A copy is another file.
    cp in.bin copy.bin
    expect 0 $'Done!\n' in.bin copy.bin 3
    expect_palette copy.bin in.bin 3
}

case_seek_errors() {
    mkfifo fifo
    # The warning comes first: the slot number is read before the seek.
    # A missing output is created; an existing one keeps its bytes.
    expect 1 $'Offset too large - adjusting offset to 15\nError seeking to specified offset!' fifo out.pal 99
    [[ -f out.pal && ! -s out.pal ]] || fail "after a seek error a new output must exist and be empty"
    printf 'IMPORTANT\n' >keep.pal
    keep keep.pal
    expect 1 'Error seeking to specified offset!' fifo keep.pal 3
    unchanged keep.pal
    # A pipe by name: /dev/stdin (the Windows build reaches it under Wine too).
    local output
    for output in out2.pal keep.pal; do
        run /dev/stdin "$output" 99 < <(head -c 1024 /dev/zero)
        [[ $status = 1 ]] || fail "a pipe as input: exit status $status, expected 1"
        cmp -s "$work/stdout" <(console $'Offset too large - adjusting offset to 15\nError seeking to specified offset!') ||
            fail "a pipe as input printed $(od -c "$work/stdout" | head -5)"
    done
    [[ -f out2.pal && ! -s out2.pal ]] || fail "after a seek error a new output must exist and be empty"
    unchanged keep.pal
    if windows; then
        # A device is no file to position in either.
        expect 1 'Error seeking to specified offset!' NUL out3.pal 3
        expect 1 'Error seeking to specified offset!' NUL keep.pal 3
        unchanged keep.pal
    fi
}

case_read_error() {
    # /proc/self/mem opens for update and positions anywhere, but reading the
    # unmapped page at address 0 fails with EIO. (Under Wine the Windows build
    # reaches it too, through the drive that maps the Unix root.)
    [[ -r /proc/self/mem ]] || skip "no /proc/self/mem here"
    expect 1 $'Error reading /proc/self/mem!\n' /proc/self/mem out.pal 3
    [[ -f out.pal && ! -s out.pal ]] || fail "after a read error a new output must exist and be empty"
    printf 'IMPORTANT\n' >keep.pal
    keep keep.pal
    expect 1 $'Error reading /proc/self/mem!\n' /proc/self/mem keep.pal 3
    unchanged keep.pal
}

case_write_error() {
    [[ -c /dev/full ]] || skip "no /dev/full here"
    make_palette_file in.bin 1024
    keep in.bin
    expect 1 $'Error writing /dev/full!\n' in.bin /dev/full 3
    unchanged in.bin
}

case_full_file_system() {
    [[ $(id -u) = 0 ]] || skip "mounting a small file system needs root"
    mkdir small
    mount -t tmpfs -o size=4k tmpfs small 2>/dev/null || skip "this machine does not allow mounting a tmpfs"
    make_palette_file in.bin 1024
    keep in.bin
    head -c 4096 /dev/zero >small/filler 2>/dev/null
    expect 1 $'Error writing small/out.pal!\n' in.bin small/out.pal 3
    [[ -f small/out.pal && ! -s small/out.pal ]] || fail "after a write error the output must be left empty"
    umount small
    unchanged in.bin
}

case_file_names() {
    local name
    for name in '100% %s %n %d.bin' 'with spaces.bin' 'pälëtte ünïcødé 調色板.bin'; do
        make_palette_file "$name" 1024
        keep "$name"
        expect 0 $'Done!\n' "$name" "$name.pal" 3
        expect_palette "$name.pal" "$name" 3
        unchanged "$name"
        expect 1 "Error opening missing $name!"$'\n' "missing $name" out.pal 3
        expect 1 "Error opening no/$name!"$'\n' "$name" "no/$name" 3
    done
}

case_sparse_input() {
    # Several GiB of holes with slot 15 written: only that slot is read.
    make_palette_file slot.bin 64
    truncate -s 6G big.bin || skip "this file system cannot hold a 6 GiB sparse file"
    dd if=slot.bin of=big.bin bs=64 seek=15 conv=notrunc status=none
    # Reading 6 GiB back would cost more than the test: a write anywhere would
    # change the modification time, and a write into a hole the blocks held.
    local before
    before=$(stat -c '%s %b %y' big.bin)
    expect 0 $'Done!\n' big.bin out.pal 15
    expect_palette out.pal big.bin 15
    [[ $(stat -c '%s %b %y' big.bin) = "$before" ]] || fail "the sparse input was changed"
}

case_concurrent_runs() {
    make_palette_file in.bin 1024
    keep in.bin
    local i status
    local -a pids
    for ((i = 0; i < 120; i++)); do
        "${tool[@]}" in.bin "out$i.pal" $((i % 16)) >"stdout$i" 2>"stderr$i" &
        pids[i]=$!
    done
    for ((i = 0; i < 120; i++)); do
        status=0
        wait "${pids[i]}" || status=$?
        # palconv prints a message on every path, so a run that failed
        # without a word never reached it: Wine, seen here about once in a
        # few thousand starts under this load, failed to start the program.
        # That run is made again, alone, and must then pass every check.
        if windows && ((status != 0)) && [[ ! -s stdout$i ]]; then
            echo "note: Wine did not start run $i (status $status): $(head -c 300 "stderr$i"); running it again"
            status=0
            "${tool[@]}" in.bin "out$i.pal" $((i % 16)) >"stdout$i" 2>"stderr$i" || status=$?
        fi
        ((status == 0)) || fail "run $i ended with status $status"
        cmp -s "stdout$i" <(console $'Done!\n') || fail "run $i printed $(head -c 200 "stdout$i")"
        [[ ! -s stderr$i ]] || fail "run $i wrote to standard error: $(head -c 300 "stderr$i")"
        expect_palette "out$i.pal" in.bin $((i % 16))
    done
    unchanged in.bin
}

# with_closed WHICH COMMAND...: runs COMMAND with the descriptors WHICH
# (none, or some of 0, 1 and 2, such as 02) closed.
with_closed() {
    local which=$1
    shift
    case $which in
        none) "$@" ;;
        0) "$@" <&- ;;
        1) "$@" >&- ;;
        2) "$@" 2>&- ;;
        01) "$@" <&- >&- ;;
        02) "$@" <&- 2>&- ;;
        12) "$@" >&- 2>&- ;;
        012) "$@" <&- >&- 2>&- ;;
    esac
}

# make_scenario NAME: fills the current folder for one scenario and sets
# $args to its command line. The input's modification time is set in the
# past, so that any write to it shows.
make_scenario() {
    make_palette_file in.bin 1024
    touch -d '2001-02-03 04:05:06' in.bin
    case $1 in
        success) args=(in.bin out.pal 3) ;;
        warning) args=(in.bin out.pal 99) ;;
        missing_folder) args=(in.bin no/such/folder/out.pal 3) ;;
        same_file) args=(in.bin in.bin 3) ;;
        hard_link) ln in.bin hard.bin && args=(in.bin hard.bin 3) ;;
        missing_input) args=(missing.bin out.pal 3) ;;
        usage) args=(in.bin out.pal) ;;
        write_error) args=(in.bin /dev/full 3) ;;
    esac
}

# folder_state: every file of the current folder with its bytes' checksum,
# and the input's size and modification time.
folder_state() {
    local file
    for file in *; do
        [[ -e $file ]] && printf '%s %s\n' "$file" "$(cksum <"$file")"
    done
    stat -c 'input: %s %y' in.bin
}

case_closed_descriptors() {
    # Whatever descriptors the tool is started without, its status and the
    # files it leaves are those of the same run with all three open, and no
    # message lands in a file it opened.
    local scenario which want_status want_state
    for scenario in success warning missing_folder same_file hard_link missing_input usage write_error; do
        mkdir "$scenario.open"
        (cd "$scenario.open" && make_scenario "$scenario" && "${tool[@]}" "${args[@]}" >../stdout.open 2>&1)
        want_status=$?
        want_state=$(cd "$scenario.open" && folder_state)
        [[ $want_state = *'input: 1024 2001-02-03 04:05:06'* ]] || fail "$scenario: the input was changed"
        for which in 0 1 2 01 02 12 012; do
            if windows && [[ $which = 01 || $which = 012 ]]; then
                # Wine itself fails before the program starts ("Protocol
                # error: partial recvmsg") and ends with status 0.
                echo "note: $scenario with descriptors $which closed is not run: Wine cannot start a program so"
                continue
            fi
            mkdir "$scenario.$which"
            (cd "$scenario.$which" && make_scenario "$scenario" && with_closed "$which" "${tool[@]}" "${args[@]}")
            status=$?
            [[ $status = "$want_status" ]] ||
                fail "$scenario with descriptors $which closed: exit status $status, expected $want_status"
            [[ $(cd "$scenario.$which" && folder_state) = "$want_state" ]] ||
                fail "$scenario with descriptors $which closed left $(cd "$scenario.$which" && folder_state), expected $want_state"
        done
    done
}

case_stdout_is_input() {
    # Standard output aimed at the input: any message would change it, so
    # the run ends with status 1 before anything is written or created.
    make_palette_file in.bin 1024
    ln in.bin hard.bin
    touch -d '2001-02-03 04:05:06' in.bin
    keep in.bin
    local before
    before=$(stat -c '%s %y' in.bin)
    "${tool[@]}" in.bin out.pal 3 1<>in.bin
    status=$?
    [[ $status = 1 ]] || fail "standard output opened on the input: exit status $status, expected 1"
    "${tool[@]}" in.bin out.pal 99 >>in.bin
    status=$?
    [[ $status = 1 ]] || fail "standard output appending to the input: exit status $status, expected 1"
    "${tool[@]}" in.bin out.pal 3 1<>hard.bin
    status=$?
    [[ $status = 1 ]] || fail "standard output on a hard link of the input: exit status $status, expected 1"
    "${tool[@]}" in.bin in.bin 3 1<>in.bin
    status=$?
    [[ $status = 1 ]] || fail "standard output on the input, which is also the output: exit status $status, expected 1"
    unchanged in.bin
    [[ $(stat -c '%s %y' in.bin) = "$before" ]] || fail "the input's modification time changed"
    [[ ! -e out.pal ]] || fail "the output was created"
}

case_stdout_is_output() {
    make_palette_file in.bin 1024
    keep in.bin
    local refusal=$'Error opening /dev/stdout: same file as standard output!\n'
    if windows; then
        # Wine opens files in its server process, where /dev/stdout is the
        # server's standard output, not the program's.
        echo "note: Windows has no /dev/stdout; the cases through it run on POSIX systems"
    else
        # Standard output redirected to a file that is also the output.
        "${tool[@]}" in.bin /dev/stdout 3 >out.pal 2>"$work/stderr"
        status=$?
        [[ $status = 1 ]] || fail "/dev/stdout into a file: exit status $status, expected 1"
        cmp -s out.pal <(console "$refusal") || fail "/dev/stdout into a file left $(od -c out.pal | head -5)"
        # Through a pipe: the palette must not be followed by a message.
        "${tool[@]}" in.bin /dev/stdout 3 | cat >piped
        status=${PIPESTATUS[0]}
        [[ $status = 1 ]] || fail "/dev/stdout into a pipe: exit status $status, expected 1"
        cmp -s piped <(console "$refusal") || fail "/dev/stdout into a pipe gave $(od -c piped | head -5)"
        # Devices are not compared: the null device stays usable for both.
        "${tool[@]}" in.bin /dev/null 3 >/dev/null
        status=$?
        [[ $status = 0 ]] || fail "/dev/null as output and standard output: exit status $status, expected 0"
    fi
    # An existing palette, appended to: refused before it is emptied.
    expect 0 $'Done!\n' in.bin old.pal 5
    cp old.pal old.kept
    "${tool[@]}" in.bin old.pal 3 >>old.pal
    status=$?
    [[ $status = 1 ]] || fail "standard output appending to the output: exit status $status, expected 1"
    cmp -s old.pal <(cat old.kept; console $'Error opening old.pal: same file as standard output!\n') ||
        fail "standard output appending to the output left $(tail -c 100 old.pal | od -c | head -5)"
    unchanged in.bin
}

case_same_file_race() {
    # A symbolic link swapped between the input and another file while runs
    # write through it: each run refuses or converts, and the input is
    # never emptied. Bounded to a few seconds.
    make_palette_file in.bin 1024
    keep in.bin
    printf 'other' >other.pal
    ln -s in.bin link.pal
    command -v python3 >/dev/null || skip "no python3 to swap the link fast enough to race a run"
    python3 -c '
import os
while True:
    for target in ("in.bin", "other.pal"):
        os.symlink(target, "next.link")
        os.replace("next.link", "link.pal")
' &
    local swapper=$! refused=0 converted=0 end=$((SECONDS + 4))
    while ((SECONDS < end)); do
        run in.bin link.pal 3
        if [[ $status = 0 ]] && cmp -s "$work/stdout" <(console $'Done!\n'); then
            converted=$((converted + 1))
        elif [[ $status = 1 ]] && cmp -s "$work/stdout" <(console $'Error opening link.pal: same file as in.bin!\n'); then
            refused=$((refused + 1))
        else
            fail "a run ended with status $status and printed $(head -c 200 "$work/stdout")"
            break
        fi
        cmp -s in.bin "$work/kept.in.bin" || break
    done
    kill "$swapper"
    wait "$swapper" 2>/dev/null
    unchanged in.bin
    echo "runs: $converted converted, $refused refused"
    ((converted > 0 && refused > 0)) || fail "the swaps never raced the runs both ways: $converted converted, $refused refused"
}

case_concurrent_output() {
    windows && skip "the Windows build does not lock its output: Windows keeps the sharing of the plain open"
    # Runs writing different slots to one output at the same moment: the
    # output is always one whole palette, never two spliced. Slot 0 (every
    # byte 255) gives long color lines and slot 1 (every byte 0) short ones.
    head -c 64 /dev/zero | tr '\0' '\377' >in.bin
    head -c 64 /dev/zero >>in.bin
    keep in.bin
    expected_palette in.bin 0 >slot0.pal
    expected_palette in.bin 1 >slot1.pal
    local pairs=0 end=$((SECONDS + 4)) a b
    while ((SECONDS < end)); do
        "${tool[@]}" in.bin out.pal 0 >stdout.a 2>&1 &
        a=$!
        "${tool[@]}" in.bin out.pal 1 >stdout.b 2>&1 &
        b=$!
        wait "$a" || fail "a run of slot 0 failed: $(head -c 200 stdout.a)"
        wait "$b" || fail "a run of slot 1 failed: $(head -c 200 stdout.b)"
        if ! cmp -s out.pal slot0.pal && ! cmp -s out.pal slot1.pal; then
            fail "after $pairs pairs of runs the output is no whole palette: $(wc -c <out.pal) bytes"
            break
        fi
        pairs=$((pairs + 1))
    done
    echo "pairs of runs: $pairs"
    unchanged in.bin
}

case_file_size_limit() {
    windows && skip "file-size limits (ulimit -f, SIGXFSZ) are a POSIX matter"
    make_palette_file in.bin 1024
    keep in.bin
    # A limit of 1 KiB: the palette's 1.8 KiB cannot be written.
    (
        ulimit -f 1
        exec "${tool[@]}" in.bin out.pal 3 >"$work/stdout" 2>"$work/stderr"
    )
    status=$?
    [[ $status = 1 ]] || fail "under a file-size limit: exit status $status, expected 1"
    cmp -s "$work/stdout" <(console $'Error writing out.pal!\n') || fail "under a file-size limit it printed $(od -c "$work/stdout" | head -5)"
    [[ -f out.pal && ! -s out.pal ]] || fail "under a file-size limit the output must be left empty, it holds $(wc -c <out.pal) bytes"
    unchanged in.bin
}

declare -F "case_$case_name" >/dev/null || { echo "no such case: $case_name"; exit 1; }
"case_$case_name"
if ((failures > 0)); then
    echo "$case_name: $failures checks failed"
    exit 1
fi
echo "$case_name: every check held"
