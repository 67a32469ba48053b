# shellcheck shell=bash disable=SC2154 # work and tool are the harness's
# End-to-end cases for palconv's guarantees (docs/guarantees.md): the
# input is never changed, no failure is reported as success, a failed run
# loses no work, and the output is a whole palette or nothing (run by
# tests/cli/harness.sh).

# --- The input is never changed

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
    numbered in.bin 1024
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
    local -a args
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
    numbered in.bin 1024
    ln in.bin hard.bin
    touch -d '2001-02-03 04:05:06' in.bin
    keep in.bin
    local before stdout words what
    local -a args
    before=$(stat -c '%s %y' in.bin)
    # standard output | arguments | what the run is
    while IFS='|' read -r stdout words what; do
        read -ra args <<<"$words"
        expect_status 1 "$what" "$stdout" "${args[@]}"
    done <<'ROWS'
update:in.bin|in.bin out.pal 3|standard output opened on the input
append:in.bin|in.bin out.pal 99|standard output appending to the input
update:hard.bin|in.bin out.pal 3|standard output on a hard link of the input
update:in.bin|in.bin in.bin 3|standard output on the input, which is also the output
ROWS
    unchanged in.bin
    [[ $(stat -c '%s %y' in.bin) = "$before" ]] || fail "the input's modification time changed"
    [[ ! -e out.pal ]] || fail "the output was created"
}

case_same_file() {
    numbered in.bin 1024
    keep in.bin
    mkdir sub
    ln in.bin hard.bin 2>/dev/null || fail "cannot make a hard link here"
    ln -s in.bin link.bin
    local spellings output input
    # outputfile | inputfile: the same file under two names, hard and
    # symbolic links included.
    spellings='in.bin|in.bin
./sub/../in.bin|in.bin
'"$work"'/in.bin|in.bin
hard.bin|in.bin
in.bin|hard.bin
link.bin|in.bin
in.bin|link.bin'
    if windows; then
        # Windows spellings: backslashes, and names that differ only in case.
        spellings+='
.\sub\..\in.bin|in.bin
IN.BIN|in.bin'
    fi
    while IFS='|' read -r output input; do
        expect 1 "Error opening $output: same file as $input!"$'\n' "$input" "$output" 3
    done <<<"$spellings"
    unchanged in.bin
    # A copy is another file.
    cp in.bin copy.bin
    expect 0 $'Done!\n' in.bin copy.bin 3
    expect_palette copy.bin in.bin 3
}

case_same_file_race() {
    # A symbolic link swapped between the input and another file while runs
    # write through it: each run refuses or converts, and the input is
    # never emptied. The runs go on until both outcomes have been seen, and
    # at least RUNS times; only the deadline makes them fail.
    numbered in.bin 1024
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
    local swapper=$! refused=0 converted=0 runs=0 deadline=$((SECONDS + DEADLINE_SECONDS))
    local -r RUNS=100
    while ((converted == 0 || refused == 0 || runs < RUNS)); do
        if ((SECONDS >= deadline)); then
            fail "the swaps did not race the runs both ways within $DEADLINE_SECONDS s: $converted converted, $refused refused"
            break
        fi
        run in.bin link.pal 3
        runs=$((runs + 1))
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

# --- No failure is reported as success, and a failed run loses no work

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
        expect_status 1 "a pipe as input" captured /dev/stdin "$output" 99 < <(head -c 1024 /dev/zero)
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
    numbered in.bin 1024
    keep in.bin
    expect 1 $'Error writing /dev/full!\n' in.bin /dev/full 3
    unchanged in.bin
}

case_full_file_system() {
    [[ $(id -u) = 0 ]] || skip "mounting a small file system needs root"
    mkdir small
    mount -t tmpfs -o size=4k tmpfs small 2>/dev/null || skip "this machine does not allow mounting a tmpfs"
    numbered in.bin 1024
    keep in.bin
    head -c 4096 /dev/zero >small/filler 2>/dev/null
    expect 1 $'Error writing small/out.pal!\n' in.bin small/out.pal 3
    [[ -f small/out.pal && ! -s small/out.pal ]] || fail "after a write error the output must be left empty"
    umount small
    unchanged in.bin
}

case_file_size_limit() {
    windows && skip "file-size limits (ulimit -f, SIGXFSZ) are a POSIX matter"
    numbered in.bin 1024
    keep in.bin
    # A limit of 1 KiB on the tool alone: the palette's 1.8 KiB cannot be written.
    local -a plain=("${tool[@]}")
    # shellcheck disable=SC2016 # "$@" is the inner shell's
    tool=(bash -c 'ulimit -f 1 && exec "$@"' with_limit "${plain[@]}")
    expect_status 1 "under a file-size limit" captured in.bin out.pal 3
    tool=("${plain[@]}")
    cmp -s "$work/stdout" <(console $'Error writing out.pal!\n') || fail "under a file-size limit it printed $(od -c "$work/stdout" | head -5)"
    [[ -f out.pal && ! -s out.pal ]] || fail "under a file-size limit the output must be left empty, it holds $(wc -c <out.pal) bytes"
    unchanged in.bin
}

case_stdout_is_output() {
    numbered in.bin 1024
    keep in.bin
    local refusal=$'Error opening /dev/stdout: same file as standard output!\n'
    local stdout words want what
    local -a args
    if windows; then
        # Wine opens files in its server process, where /dev/stdout is the
        # server's standard output, not the program's.
        echo "note: Windows has no /dev/stdout; the cases through it run on POSIX systems"
    else
        # standard output | arguments | exit status | what the run is.
        # Through a pipe the palette must not be followed by a message;
        # devices are not compared: the null device stays usable for both.
        while IFS='|' read -r stdout words want what; do
            read -ra args <<<"$words"
            expect_status "$want" "$what" "$stdout" "${args[@]}"
        done <<'ROWS'
into:out.pal|in.bin /dev/stdout 3|1|/dev/stdout into a file
pipe:piped|in.bin /dev/stdout 3|1|/dev/stdout into a pipe
null|in.bin /dev/null 3|0|/dev/null as output and standard output
ROWS
        cmp -s out.pal <(console "$refusal") || fail "/dev/stdout into a file left $(od -c out.pal | head -5)"
        cmp -s piped <(console "$refusal") || fail "/dev/stdout into a pipe gave $(od -c piped | head -5)"
    fi
    # An existing palette, appended to: refused before it is emptied.
    expect 0 $'Done!\n' in.bin old.pal 5
    cp old.pal old.kept
    expect_status 1 "standard output appending to the output" append:old.pal in.bin old.pal 3
    cmp -s old.pal <(cat old.kept; console $'Error opening old.pal: same file as standard output!\n') ||
        fail "standard output appending to the output left $(tail -c 100 old.pal | od -c | head -5)"
    unchanged in.bin
}

# --- The output is a whole palette or nothing

case_concurrent_output() {
    windows && skip "the Windows build does not lock its output: Windows keeps the sharing of the plain open"
    # Runs writing different slots to one output at the same moment: the
    # output is always one whole palette, never two spliced. Slot 0 (every
    # byte 255) gives long color lines and slot 1 (every byte 0) short ones.
    # A fixed number of pairs, however long they take.
    head -c 64 /dev/zero | tr '\0' '\377' >in.bin
    head -c 64 /dev/zero >>in.bin
    keep in.bin
    expected_palette in.bin 0 >slot0.pal
    expected_palette in.bin 1 >slot1.pal
    local pairs a b
    for ((pairs = 0; pairs < 50; pairs++)); do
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
    done
    echo "pairs of runs: $pairs"
    unchanged in.bin
}
