#!/usr/bin/env bash
# End-to-end cases for palslots, run through the built executables.
#
#   palslots_test.sh --list
#   palslots_test.sh CASE LINE_END [EMULATOR...] PALCONV PALSLOTS
#
# PALCONV's output is what unpack must match; both run through EMULATOR
# when one is given. The rest is tests/testlib.sh's run_suite.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/testlib.sh
source "$here/../testlib.sh"
# shellcheck source=tests/palslots/palslots_lib.sh
source "$here/palslots_lib.sh"
executable_count=2

# palconv ARGS... runs palconv, as tool runs palslots.
palconv() {
    "${emulator[@]}" "${executables[0]}" "$@"
}

# The 16 colors palconv writes for slot N of FILE, as "#rrggbb" words.
palconv_colors() {
    palconv "$1" "$work/palconv.pal" "$2" >/dev/null || fail "palconv $1 $2 failed"
    sed -n '4,19p' "$work/palconv.pal" | tr -d '\r' | while read -r r g b; do printf '#%02x%02x%02x ' "$r" "$g" "$b"; done
}

slots_of() {
    local i
    for ((i = 0; i < 16; i++)); do printf '%s ' "$1-$i$2"; done
}

# --- show

case_show_lists_every_slot() {
    numbered short.bin 200
    expect 0 show short.bin
    [[ ! -s $work/stderr ]] || fail "show wrote to standard error: $(cat "$work/stderr")"
    [[ $(wc -l <"$work/stdout") = 16 ]] || fail "show printed $(wc -l <"$work/stdout") lines, expected 16"
    local slot extent line
    for ((slot = 0; slot < 16; slot++)); do
        extent='whole'
        ((slot == 3)) && extent='partial'
        ((slot > 3)) && extent='past the end'
        line=$(printf '%2d  %-12s %s' "$slot" "$extent" "$(palconv_colors short.bin "$slot")")
        [[ $(sed -n "$((slot + 1))p" "$work/stdout") = "${line% }" ]] ||
            fail "slot $slot reads '$(sed -n "$((slot + 1))p" "$work/stdout")', expected '${line% }'"
    done
    grep -q $'\e' "$work/stdout" && fail "piped, show must print no terminal sequences"
    expect 0 show short.bin --json
    /usr/bin/python3 - "$work/stdout" "$(palconv_colors short.bin 3)" <<'PY' || fail "the JSON document is not what show says"
import json, sys
document = json.load(open(sys.argv[1]))
assert document["file"] == "short.bin" and document["size"] == 200, document
assert [s["slot"] for s in document["slots"]] == list(range(16))
assert [s["extent"] for s in document["slots"]][2:5] == ["whole", "partial", "past the end"]
assert " ".join(document["slots"][3]["colors"]) == sys.argv[2].strip()
PY
    expect 1 show missing.bin
    reason_is "palslots: missing.bin: cannot be read: " "No such file or directory"
    if ! windows; then
        # Only the first 1024 bytes are read, however large the file.
        truncate -s 6G huge.bin
        expect 0 show huge.bin --json
        grep -q '"size": 6442450944' "$work/stdout" || fail "show of a 6 GiB file: $(head -c 200 "$work/stdout")"
        # A full standard output is an error, not a silent success.
        if [[ -c /dev/full ]]; then
            "${tool[@]}" show short.bin >/dev/full 2>"$work/stderr"
            status=$?
            [[ $status = 1 ]] || fail "show to /dev/full: exit status $status, expected 1"
        fi
    fi
}

case_show_draws_swatches_on_a_terminal_only() {
    need terminal
    numbered in.bin 1024
    local shown
    shown=$(TERM=xterm on_terminal show in.bin)
    [[ $shown = *$'\e[48;2;15;8;1m  \e[0m#0f0801'* ]] || fail "on a terminal show drew no swatch: $(head -c 200 <<<"$shown" | od -c | head -3)"
    shown=$(NO_COLOR=1 TERM=xterm on_terminal show in.bin)
    [[ $shown != *$'\e'* ]] || fail "with NO_COLOR show drew swatches"
    shown=$(TERM=dumb on_terminal show in.bin)
    [[ $shown != *$'\e'* ]] || fail "with TERM=dumb show drew swatches"
}

# laid_out WIDTH PAD: show's piped listing (standard input) as a terminal
# WIDTH columns wide shows it, its swatches' sequences taken out (PAD, two
# spaces, where each swatch was; empty without them): as many colors a line
# as fit, the rest on lines under them.
laid_out() {
    awk -v width="$1" -v pad="$2" '{
        per = int((width - 16) / (8 + length(pad)))
        if (per < 1) per = 1
        line = substr($0, 1, 16)
        for (k = 0; k < 16; k++) {
            if (k > 0 && k % per == 0) { print line; line = sprintf("%16s", "") }
            line = line " " pad $(NF - 15 + k)
        }
        print line
    }'
}

case_show_fits_the_terminals_width() {
    need terminal
    numbered in.bin 1024
    expect 0 show in.bin
    cp "$work/stdout" piped.txt
    local width shown longest
    for width in 80 200 120 30; do
        shown=$(TERM=xterm on_terminal_of_width "$width" show in.bin)
        [[ $shown = *$'\e[48;2;'* ]] || fail "at $width columns show drew no swatches"
        # shellcheck disable=SC2001  # a pattern bash's own replacement has not
        shown=$(sed 's/\x1b\[[0-9;]*m//g' <<<"$shown")
        [[ $shown = "$(laid_out "$width" '  ' <piped.txt)" ]] ||
            fail "at $width columns with swatches show printed $(head -3 <<<"$shown")"
        longest=$(awk '{ if (length($0) > m) m = length($0) } END { print m }' <<<"$shown")
        ((width < 26 || longest <= width)) || fail "at $width columns show printed a line of $longest"
        shown=$(NO_COLOR=1 on_terminal_of_width "$width" show in.bin)
        [[ $shown = "$(laid_out "$width" '' <piped.txt)" ]] ||
            fail "at $width columns without swatches show printed $(head -3 <<<"$shown")"
    done
    # Wide enough for a line a slot: the piped listing itself.
    [[ $(NO_COLOR=1 on_terminal_of_width 200 show in.bin) = "$(cat piped.txt)" ]] ||
        fail "at 200 columns show's lines are not its piped ones"
    [[ $(TERM=xterm on_terminal_of_width 200 show in.bin | wc -l) = 16 ]] || fail "at 200 columns show took more than 16 lines"
    [[ $(TERM=xterm on_terminal_of_width 80 show in.bin | wc -l) = 48 ]] || fail "at 80 columns show took other than 3 lines a slot"
}

# --- unpack and pack

case_unpack_writes_what_palconv_writes() {
    numbered ramps.v2.bin 1024
    cp ramps.v2.bin kept.bin
    mkdir out
    expect 0 unpack ramps.v2.bin --output-dir out
    local slot
    for ((slot = 0; slot < 16; slot++)); do
        palconv ramps.v2.bin palconv.pal "$slot" >/dev/null
        cmp -s "out/ramps.v2-$slot.pal" palconv.pal || fail "unpack's slot $slot is not palconv's output"
    done
    [[ $(find out -type f | wc -l) = 16 ]] || fail "unpack left $(find out -type f | wc -l) files, expected 16"
    cmp -s ramps.v2.bin kept.bin || fail "unpack changed its input"
    # Into the current folder without --output-dir.
    expect 0 unpack ramps.v2.bin --format hex
    [[ -f ramps.v2-15.hex ]] || fail "unpack --format hex wrote no ramps.v2-15.hex here"
    expect 2 unpack ramps.v2.bin --format bmp
    expect 1 unpack missing.bin
    reason_is "palslots: missing.bin: cannot be read: " "No such file or directory"
    expect 1 unpack ramps.v2.bin --output-dir no/such/folder
    reason_is "palslots: no/such/folder/ramps.v2-0.pal: cannot be written: " \
        "No such file or directory (no file of the run was written)"
}

case_every_format_round_trips() {
    numbered game.bin 1500
    local format suffix
    for format in pal gpl act ase txt hex png-1 png-8 png-32 riff aco json; do
        rm -rf "$format" && mkdir "$format"
        expect 0 unpack game.bin --format "$format" --output-dir "$format"
        case $format in
        png-1) suffix=.png ;;
        png-8) suffix=-8x.png ;;
        png-32) suffix=-32x.png ;;
        riff) suffix=.pal ;;
        *) suffix=.$format ;;
        esac
        # shellcheck disable=SC2046  # one word a slot's file
        expect 0 pack "$format/packed.bin" --base game.bin $(slots_of "$format/game" "$suffix")
        cmp -s "$format/packed.bin" game.bin || fail "unpack then pack --base in $format did not give the file back"
        [[ ! -s $work/stderr ]] || fail "pack in $format warned: $(cat "$work/stderr")"
    done
}

case_unpack_never_writes_over_its_input() {
    need posix
    numbered in.bin 1024
    cp in.bin kept.bin
    mkdir out
    ln -s ../in.bin out/in-3.pal
    expect 1 unpack in.bin --output-dir out
    stderr_is "out/in-3.pal: is in.bin itself: nothing was written"
    [[ $(find out -type f | wc -l) = 0 ]] || fail "a refused unpack wrote $(find out -type f)"
    rm out/in-3.pal && ln in.bin out/in-9.pal
    expect 1 unpack in.bin --output-dir out
    cmp -s in.bin kept.bin || fail "unpack changed its input"
}

case_unpack_of_many_files_writes_what_single_runs_write() {
    mkdir -p in/one in/two single many
    numbered in/one/a.bin 1024
    numbered in/two/b.v2.bin 700
    head -c 1500 /dev/zero >c.bin
    local format file
    for format in pal png-32 json; do
        rm -rf single/* many/*
        for file in in/one/a.bin in/two/b.v2.bin c.bin; do
            expect 0 unpack "$file" --format "$format" --output-dir single
        done
        expect 0 unpack in/one/a.bin in/two/b.v2.bin c.bin --format "$format" --output-dir many
        [[ ! -s $work/stderr ]] || fail "unpack of three files in $format said $(cat "$work/stderr")"
        [[ $(find many -type f | wc -l) = 48 ]] || fail "unpack of three files in $format wrote $(find many -type f | wc -l) files, expected 48"
        for file in single/*; do
            cmp -s "$file" "many/${file#single/}" || fail "unpack of three files in $format: many/${file#single/} is not what a run of its file alone writes"
        done
    done
}

case_unpack_of_more_files_than_a_process_may_hold_open() {
    need posix
    local i
    mkdir single many
    for ((i = 0; i < 6; i++)); do
        numbered "in$i.bin" $((1024 - i * 100))
        expect 0 unpack "in$i.bin" --output-dir single
    done
    # 64 open files at most: a batch holds two for each of its outputs (the
    # lock of one already there and its temporary file), so the 96 outputs
    # go in several batches, whether they are new or replace old ones.
    for i in new old; do
        (ulimit -n 64 && exec "${tool[@]}" unpack in{0..5}.bin --output-dir many) >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status = 0 ]] || fail "unpack of 6 files, $i outputs, 64 open files: status $status: $(head -c 300 "$work/stderr")"
        diff -r single many >/dev/null || fail "unpack of 6 files, $i outputs, 64 open files, wrote $(diff -rq single many | head -3)"
    done
}

case_unpack_refuses_two_files_that_write_one_name() {
    mkdir -p a b c out
    numbered a/x.bin 1024
    cp a/x.bin b/x.bin
    cp a/x.bin c/X.bin
    cp a/x.bin y.bin
    # The FILEs | what unpack says, its lines parted by \n. Names that differ
    # only in case are one name on Windows, and are refused everywhere, so
    # that a script does the same on every system.
    local files said
    while IFS='|' read -r files said; do
        # shellcheck disable=SC2086  # the words of a row
        expect 1 unpack $files --output-dir out
        # Windows parts the folder from the name with a backslash.
        # shellcheck disable=SC1003  # a backslash, made a slash
        [[ $(tr '\\' / <"$work/stderr") = "$(printf '%b' "$said")" ]] || fail "unpack $files said $(cat "$work/stderr")"
        [[ -z $(find out -mindepth 1) ]] || fail "unpack $files wrote $(find out -mindepth 1 | head -3)"
    done <<'ROWS'
a/x.bin b/x.bin|palslots: a/x.bin and b/x.bin would both write out/x-0.pal: nothing was written
y.bin y.bin|palslots: y.bin is given twice: nothing was written
y.bin ./y.bin a/x.bin|palslots: y.bin and ./y.bin would both write out/y-0.pal: nothing was written
a/x.bin y.bin b/x.bin y.bin|palslots: a/x.bin and b/x.bin would both write out/x-0.pal: nothing was written\npalslots: y.bin is given twice: nothing was written
a/x.bin c/X.bin|palslots: a/x.bin and c/X.bin would both write out/X-0.pal: nothing was written
ROWS
}

case_unpack_refuses_two_names_of_one_output() {
    need posix
    numbered x.bin 1024
    cp x.bin y.bin
    mkdir out
    printf 'keep me' >out/y-5.pal
    ln -s y-5.pal out/x-5.pal
    expect 1 unpack x.bin y.bin --output-dir out
    stderr_is "palslots: x.bin and y.bin would both write out/y-5.pal, also named out/x-5.pal: nothing was written"
    [[ $(cat out/y-5.pal) = 'keep me' && $(find out -type f | wc -l) = 1 ]] || fail "a refused unpack wrote $(find out -type f)"
    # An output that is another FILE of the run.
    rm out/x-5.pal && ln -s ../y.bin out/x-2.pal
    expect 1 unpack x.bin y.bin --output-dir out
    stderr_is "out/x-2.pal: is y.bin itself: nothing was written"
}

case_unpack_checks_every_file_before_writing_any() {
    numbered good.bin 1024
    printf 'JASC-PAL\r\n0100\r\n1\r\n9 9 9\r\n' >old-0.pal
    printf 'GIMP Palette\nName: x\n0 0 0\n' >old.gpl
    mkdir out
    expect 1 unpack good.bin missing.bin old-0.pal good2.bin old.gpl --output-dir out
    local want
    want="palslots: missing.bin: cannot be read: No such file or directory
old-0.pal: is a palette file, not a custom-palette file (unpack writes the slots of one): nothing was written
palslots: good2.bin: cannot be read: No such file or directory
old.gpl: is a palette file, not a custom-palette file (unpack writes the slots of one): nothing was written"
    if windows; then
        [[ $(grep -c 'cannot be read' "$work/stderr") = 2 && $(grep -c 'is a palette file' "$work/stderr") = 2 ]] ||
            fail "unpack of bad files said $(cat "$work/stderr")"
    else
        stderr_is "$want"
    fi
    [[ -z $(find out -mindepth 1) ]] || fail "unpack of bad files wrote $(find out -mindepth 1 | head -3)"
    expect 2 unpack --output-dir out
    [[ $(head -1 "$work/stderr") = "palslots: unpack takes one FILE or more" ]] || fail "unpack without FILE said $(head -1 "$work/stderr")"
}

case_unpack_of_many_files_stops_before_the_renames() {
    need strace
    numbered a.bin 1024
    numbered b.bin 900
    mkdir out
    printf 'old' >out/a-0.pal
    # The third write is slot 2's temporary file: ENOSPC there leaves every
    # file as it was, and no temporary file.
    strace -f -o /dev/null -e inject=write:error=ENOSPC:when=3 "${tool[@]}" unpack a.bin b.bin --output-dir out \
        >"$work/stdout" 2>"$work/stderr"
    status=$?
    [[ $status = 1 ]] || fail "unpack with a full disk: exit status $status, expected 1"
    stderr_is "palslots: out/a-2.pal: cannot be written: No space left on device (no file of the run was written)"
    [[ $(find out -mindepth 1) = out/a-0.pal && $(cat out/a-0.pal) = old ]] ||
        fail "unpack with a full disk left $(find out -mindepth 1 | head -5)"
    # A rename that fails after 20: those before it are in place.
    strace -f -o /dev/null -e inject=rename,renameat,renameat2:error=EIO:when=21 "${tool[@]}" unpack a.bin b.bin \
        --output-dir out >"$work/stdout" 2>"$work/stderr"
    status=$?
    [[ $status = 1 ]] || fail "unpack with its 21st rename failing: exit status $status, expected 1"
    stderr_is "palslots: out/b-4.pal: cannot be written: Input/output error (the 20 files before it were written; the rest were left as they were)"
    [[ $(find out -type f | wc -l) = 20 && ! -e out/b-4.pal && -s out/b-3.pal && $(cat out/a-0.pal) != old ]] ||
        fail "unpack with its 21st rename failing left $(find out -type f | sort | tr '\n' ' ')"
    # After one: that one file is in place.
    mkdir one
    strace -f -o /dev/null -e inject=rename,renameat,renameat2:error=EIO:when=2 "${tool[@]}" unpack a.bin \
        --output-dir one >"$work/stdout" 2>"$work/stderr"
    status=$?
    [[ $status = 1 ]] || fail "unpack with its 2nd rename failing: exit status $status, expected 1"
    stderr_is "palslots: one/a-1.pal: cannot be written: Input/output error (the 1 file before it was written; the rest were left as they were)"
    [[ $(find one -type f) = one/a-0.pal ]] || fail "unpack with its 2nd rename failing left $(find one -type f | sort | tr '\n' ' ')"
}

case_unpack_shows_its_progress_on_a_terminal_only() {
    need terminal
    numbered a.bin 1024
    numbered b.bin 1024
    mkdir out
    local shown line
    shown=$(on_terminal unpack a.bin b.bin --output-dir out)
    for line in 'reading 2 of 2' 'writing 32 of 32' 'flushing 32 of 32' 'renaming 32 of 32'; do
        [[ $shown = *$'\r'"palslots: $line files"* ]] || fail "on a terminal unpack did not show '$line': $(tail -c 300 <<<"$shown" | od -c | head -5)"
    done
    # Cleared at the end: the last thing on the line is its erasure.
    [[ $shown = *$'\r'"$(printf '%*s' ${#line} '')"*$'\r' && $shown != *$'\n'* ]] ||
        fail "on a terminal unpack left its progress line: $(tail -c 100 <<<"$shown" | od -c | head -5)"
    [[ $(find out -type f | wc -l) = 32 ]] || fail "on a terminal unpack wrote $(find out -type f | wc -l) files"
    # One FILE shows nothing, and neither do many in a pipe or a log.
    shown=$(on_terminal unpack a.bin --output-dir out)
    [[ -z $shown ]] || fail "unpack of one file on a terminal showed $(od -c <<<"$shown" | head -3)"
    expect 0 unpack a.bin b.bin --output-dir out
    [[ ! -s $work/stderr ]] || fail "unpack in a pipe showed $(od -c "$work/stderr" | head -3)"
    "${tool[@]}" unpack a.bin b.bin --output-dir out 2>&1 | cat >piped
    [[ ! -s piped ]] || fail "unpack into a pipe showed $(od -c piped | head -3)"
}

case_pack_builds_the_file() {
    numbered base.bin 100
    printf 'JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n' >two.pal
    printf 'GIMP Palette\nName: x\n#\n9 8 7 a\n' >one.gpl
    # No base: 1024 zero bytes; "-" leaves a slot; fewer colors replace that many.
    expect 0 pack new.bin two.pal - one.gpl
    { printf '\x03\x02\x01\x00\x06\x05\x04\x00'; head -c 120 /dev/zero; printf '\x07\x08\x09\x00'; head -c 892 /dev/zero; } >expected.bin
    cmp -s new.bin expected.bin || fail "pack without a base: $(od -An -tx1 new.bin | head -3)"
    # A short base is extended with zeros to the end of the last slot given;
    # spare bytes and slots not given stay.
    expect 0 pack new.bin --base base.bin - - one.gpl
    { head -c 100 base.bin; head -c 28 /dev/zero; printf '\x07\x08\x09\x00'; head -c 60 /dev/zero; } >expected.bin
    cmp -s new.bin expected.bin || fail "pack onto a short base: $(od -An -tx1 new.bin | tail -3)"
    # The output may be the base itself, and keeps its permission bits.
    numbered inplace.bin 1024
    chmod 640 inplace.bin
    expect 0 pack inplace.bin --base inplace.bin one.gpl
    [[ $(od -An -tx1 -N4 inplace.bin | tr -d ' ') = 07080916 ]] || fail "pack in place: $(od -An -tx1 -N4 inplace.bin)"
    windows || [[ $(stat -c %a inplace.bin) = 640 ]] || fail "pack in place made the permission bits $(stat -c %a inplace.bin)"
    [[ $(find . -name '.replace-*' | wc -l) = 0 ]] || fail "pack left a temporary file"
    # A target that is no regular file is refused, never replaced by one.
    mkdir folder.bin
    expect 1 pack folder.bin one.gpl
    stderr_is "folder.bin: is no regular file (a folder, a FIFO or a device): nothing was written"
    if ! windows; then
        mkfifo fifo.bin
        ln -s /dev/null null.bin
        expect 1 pack fifo.bin one.gpl
        expect 1 pack null.bin one.gpl
        [[ -p fifo.bin && -L null.bin && -c /dev/null ]] || fail "pack replaced a FIFO or a link to a device"
    fi
    # A name near the longest a file system takes: unpack cuts the base so
    # that names stay within 200 bytes, as the page does; pack writes it.
    local long
    long=$(printf 'n%.0s' {1..246}).bin
    cp base.bin "$long"
    mkdir long
    expect 0 unpack "$long" --format png-32 --output-dir long
    [[ -f long/$(printf 'n%.0s' {1..189})-15-32x.png ]] || fail "unpack of a long name wrote $(find long | head -3)"
    expect 0 pack "$long" one.gpl
    # Up to 16 palettes.
    # shellcheck disable=SC2046
    expect 2 pack new.bin $(for i in $(seq 17); do printf 'one.gpl '; done)
}

# A shell's glob sorts ramps-10.gpl before ramps-2.gpl: pack refuses
# palettes whose names, as unpack names them, say other slots than their
# places, and --by-name puts each into the slot its name says.
case_pack_puts_palettes_by_their_names() {
    numbered ramps.bin 1024
    mkdir edit
    expect 0 unpack ramps.bin --format gpl --output-dir edit
    local globbed
    globbed=$(echo edit/ramps-*.gpl)
    [[ $globbed = 'edit/ramps-0.gpl edit/ramps-1.gpl edit/ramps-10.gpl '* ]] || fail "the glob gave $globbed"
    expect 2 pack out.bin --base ramps.bin edit/ramps-*.gpl
    [[ $(head -1 "$work/stderr") = "palslots: edit/ramps-10.gpl would go into slot 2, but its name says slot 10 (13 more palettes are out of their slots): give the palettes in slot order (a shell's glob sorts name-10 before name-2), or --by-name to put each into the slot its name says; nothing was written" ]] ||
        fail "pack of the glob said $(cat "$work/stderr")"
    [[ ! -e out.bin ]] || fail "a refused pack wrote out.bin"
    expect 2 pack out.bin edit/ramps-1.gpl edit/ramps-0.gpl
    [[ $(head -1 "$work/stderr") = "palslots: edit/ramps-1.gpl would go into slot 0, but its name says slot 1 (1 more palette is out of its slot): "* ]] ||
        fail "pack of two swapped palettes said $(head -1 "$work/stderr")"
    # Every slot of the file differs from every other: each palette in its slot gives the file back.
    expect 0 pack out.bin --base ramps.bin --by-name edit/ramps-*.gpl
    cmp -s out.bin ramps.bin || fail "pack --by-name of the glob did not put each palette into its slot"
    # Every format's names, unpack's own.
    expect 0 unpack ramps.bin --format png-8 --output-dir edit
    expect 0 unpack ramps.bin --format riff --output-dir edit
    expect 2 pack out.bin edit/ramps-3-8x.png
    [[ $(head -1 "$work/stderr") = "palslots: edit/ramps-3-8x.png would go into slot 0, but its name says slot 3: "* ]] ||
        fail "pack of ramps-3-8x.png into slot 0 said $(head -1 "$work/stderr")"
    expect 0 pack out.bin - - - edit/ramps-3-8x.png
    # A suffix in capitals (a Windows name, whose case the file system
    # ignores) says its slot as well.
    cp edit/ramps-3-8x.png edit/RAMPS-3-8X.PNG
    expect 2 pack out.bin edit/RAMPS-3-8X.PNG
    [[ $(head -1 "$work/stderr") = "palslots: edit/RAMPS-3-8X.PNG would go into slot 0, but its name says slot 3: "* ]] ||
        fail "pack of RAMPS-3-8X.PNG into slot 0 said $(head -1 "$work/stderr")"
    expect 0 pack caps.bin --by-name edit/RAMPS-3-8X.PNG
    expect 0 pack places.bin - - - edit/ramps-3-8x.png
    cmp -s caps.bin places.bin || fail "pack --by-name did not put RAMPS-3-8X.PNG into slot 3"
    # --by-name: a named palette into its slot, "-" and other names by their place.
    slot_palette 9 >x.gpl
    rm -f out.bin
    expect 0 pack out.bin --by-name - edit/ramps-5.pal x.gpl
    [[ $(od -An -tx1 -j128 -N4 out.bin | tr -d ' ') = 09090900 ]] || fail "pack --by-name put x.gpl elsewhere than slot 2"
    cmp -s <(dd if=out.bin bs=64 skip=5 count=1 status=none | od -An -tx1 -v | tr -d ' \n' | sed 's/\(......\)../\1/g') \
        <(dd if=ramps.bin bs=64 skip=5 count=1 status=none | od -An -tx1 -v | tr -d ' \n' | sed 's/\(......\)../\1/g') ||
        fail "pack --by-name did not put ramps-5.pal into slot 5"
    # Two palettes in one slot, by their names or a name and a place: a
    # usage error, nothing written.
    rm -f out.bin
    local args said
    while IFS='|' read -r args said; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 pack out.bin --by-name $args
        [[ $(head -1 "$work/stderr") = "palslots: $said (--by-name puts a palette whose name says a slot there, the others by their place): nothing was written" ]] ||
            fail "pack --by-name $args said $(head -1 "$work/stderr")"
        [[ ! -e out.bin ]] || fail "pack --by-name $args wrote out.bin"
    done <<'ROWS'
edit/ramps-3.gpl edit/ramps-3-8x.png|edit/ramps-3.gpl and edit/ramps-3-8x.png both go into slot 3
x.gpl edit/ramps-0.gpl|x.gpl and edit/ramps-0.gpl both go into slot 0
edit/ramps-1.gpl x.gpl|edit/ramps-1.gpl and x.gpl both go into slot 1
ROWS
}

case_pack_takes_a_palette_of_megabytes() {
    need /usr/bin/python3
    # A slot's PNG strip with a 3 MB private chunk before its end: a large
    # PNG palette, as a 2048 x 2048 16-color image is, still packs.
    numbered in.bin 1024
    expect 0 unpack in.bin --format png-1
    /usr/bin/python3 - in-6.png large.png <<'PY' || fail "could not make the large PNG"
import struct, sys, zlib
png = open(sys.argv[1], "rb").read()
data = bytes(3 << 20)
chunk = struct.pack(">I", len(data)) + b"laRg" + data + struct.pack(">I", zlib.crc32(b"laRg" + data))
end = png.rindex(b"IEND") - 4
open(sys.argv[2], "wb").write(png[:end] + chunk + png[end:])
PY
    expect 0 pack out.bin --base in.bin - - - - - - large.png
    cmp -s out.bin in.bin || fail "a large PNG of slot 6 put back changed the file"
    head -c $(((80 << 20) + 1)) /dev/zero >huge.act
    expect 1 pack out.bin huge.act
    stderr_is "huge.act: larger than 80 MiB, too large to be a palette"
}

case_pack_keeps_the_first_16_colors() {
    # palconv's own 256-color output packs back silently; colors after the
    # 16th that are not black warn, and --strict refuses them.
    numbered in.bin 1024
    palconv in.bin own.pal 5 >/dev/null
    expect 0 pack out.bin own.pal
    [[ ! -s $work/stderr ]] || fail "palconv's own output warned: $(cat "$work/stderr")"
    { printf 'JASC-PAL\r\n0100\r\n18\r\n'; for i in $(seq 16); do printf '1 1 1\r\n'; done; printf '0 0 0\r\n9 9 9\r\n'; } >long.pal
    expect 0 pack out.bin long.pal
    stderr_is "long.pal: 1 color after color 15 is not black; a slot holds 16, so it was left out"
    cp out.bin kept.bin
    expect 1 pack out.bin --strict long.pal
    stderr_is "long.pal: 1 color after color 15 is not black; a slot holds 16"
    cmp -s out.bin kept.bin || fail "a refused pack changed its output"
    # A pack refused after the palettes are read gives its error alone, no
    # warning that a color "was left out" of a file never written.
    cp long.pal long-3.pal
    cp own.pal own.gpl
    while IFS='|' read -r args said; do
        # shellcheck disable=SC2086  # the words of a row
        expect $args
        [[ $(head -1 "$work/stderr") = "$said"* && $(grep -c 'left out' "$work/stderr") = 0 ]] ||
            fail "palslots ${args#* }: standard error $(cat "$work/stderr")"
    done <<'ROWS'
2 pack new.bin long-3.pal|palslots: long-3.pal would go into slot 0, but its name says slot 3
1 pack own.gpl long.pal|own.gpl: is a palette file
1 pack /dev/null long.pal|/dev/null: is no regular file
ROWS
    [[ ! -e new.bin ]] || fail "a refused pack wrote new.bin"
}

case_pack_reads_a_reordered_strip_in_its_squares_order() {
    # Slot 3 of examples/ramps.bin unpacked as a strip, then run through
    # pngquant, which reordered its palette: packed back, the slot is as it
    # was, with a warning; the strip unpack wrote packs back silently.
    cp "$here/../../examples/ramps.bin" ramps.bin
    expect 0 unpack ramps.bin --format png-1
    expect 0 pack own.bin --base ramps.bin --strict - - - ramps-3.png
    [[ ! -s $work/stderr ]] || fail "unpack's own strip warned: $(cat "$work/stderr")"
    printf '%s' '89504e470d0a1a0a0000000d49484452000000100000000104030000002557336c00000030504c544500009f00001f00008f0000ff00000f00007f0000ef00006f0000df00005f0000cf00004f0000bf00003f0000af00002fbb398b07000000114944415408d76370fcbbb354e1cd8a64001492048468a3e2900000000049454e44ae426082' |
        /usr/bin/python3 -c 'import sys; sys.stdout.buffer.write(bytes.fromhex(sys.stdin.read()))' >quantized.png ||
        fail "Python could not write the strip"
    expect 0 pack packed.bin --base ramps.bin - - - quantized.png
    stderr_is "quantized.png: the strip's squares show its colors in another order than its palette (PLTE chunk) holds them: they were read in the squares' order"
    cmp -s own.bin ramps.bin || fail "unpack's strip of slot 3 did not pack back to slot 3's colors"
    cmp -s packed.bin ramps.bin || fail "the reordered strip of slot 3 did not pack back to slot 3's colors"
}

case_pack_errors_name_the_file_and_leave_the_output() {
    printf 'kept' >out.bin
    printf 'JASC-PAL\r\n0100\r\n4\r\n1 2 3\r\n1 2 3\r\n1 2 3\r\n1 256 3\r\n' >slot3.pal
    printf 'GIMP Palette\n1 2\n' >bad.gpl
    printf 'hello there\n' >text.txt
    printf 'ASEF\x00\x01\x00\x00\x00\x00\x00\x05' >short.ase
    # An image over the reader's 4096 x 4096, its IHDR whole and its CRC right.
    printf '\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x20\x00\x00\x00\x00\x10\x08\x03\x00\x00\x00\x89\x1f\x01\x6c' >huge.png
    printf ';paint.net Palette File\r\nFFGGHHII\r\n' >bad.txt
    printf 'ff00ff\nxyz\n' >bad.hex
    local file message
    while IFS='|' read -r file message; do
        expect 1 pack out.bin - "$file"
        [[ $(cat "$work/stderr") = "$file: "* ]] || fail "the error for $file does not name it: $(cat "$work/stderr")"
        [[ -z $message || $(cat "$work/stderr") = "$file: $message" ]] || fail "the error for $file: $(cat "$work/stderr")"
        [[ $(cat out.bin) = kept ]] || fail "an error in $file changed the output"
    done <<'ROWS'
slot3.pal|line 7: 256 is not a color value (0 to 255)
bad.gpl|
text.txt|
short.ase|
huge.png|byte 16: the image is 8192 x 16 pixels, this reads 1 x 1 to 4096 x 4096
bad.txt|
bad.hex|
ROWS
    expect 1 pack out.bin slot3.pal
    stderr_is "slot3.pal: line 7: 256 is not a color value (0 to 255)"
    expect 1 pack out.bin missing.pal
    reason_is "palslots: missing.pal: cannot be read: " "No such file or directory"
    printf 'JASC-PAL\n0100\n1\n1 2 3\n' >good.pal
    expect 1 pack out.bin --base missing.bin good.pal
    reason_is "palslots: missing.bin: cannot be read: " "No such file or directory"
    # A palette is never the output.
    cp good.pal kept.pal
    expect 1 pack good.pal good.pal
    cmp -s good.pal kept.pal || fail "pack wrote over its palette"
}

case_usage_help_and_version() {
    # The words | the usage line: the command's at fault, or the commands'
    # names before one is chosen.
    local args usage
    while IFS='|' read -r args usage; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(wc -l <"$work/stderr") = 2 && $(tail -1 "$work/stderr") = "$usage" ]] ||
            fail "palslots $args: standard error $(cat "$work/stderr")"
        [[ ! -s $work/stdout ]] || fail "palslots $args wrote to standard output"
    done <<'ROWS'
|usage: palslots show | unpack | pack | recolor | sheet | remap | adjust | ramp | learn | quantize | check ... (palslots --help tells more)
frobnicate|usage: palslots show | unpack | pack | recolor | sheet | remap | adjust | ramp | learn | quantize | check ... (palslots --help tells more)
help frobnicate|usage: palslots show | unpack | pack | recolor | sheet | remap | adjust | ramp | learn | quantize | check ... (palslots --help tells more)
show|usage: palslots show FILE [--json] (palslots show --help tells more)
show a b|usage: palslots show FILE [--json] (palslots show --help tells more)
show a --base b|usage: palslots show FILE [--json] (palslots show --help tells more)
show a --nope|usage: palslots show FILE [--json] (palslots show --help tells more)
pack out.bin|usage: palslots pack OUTPUT [--base FILE] [--strict] [--by-name] PALETTE... (palslots pack --help tells more)
unpack a --format|usage: palslots unpack FILE... [--format F] [--output-dir DIR] (palslots unpack --help tells more)
ramp a --slot 1 --colors 0-2 --hue 4|usage: palslots ramp FILE --slot N --colors A-B [--output OUT] (palslots ramp --help tells more)
quantize a b.png --slot 1 --from 2|usage: palslots quantize FILE ART.png --slot N [--colors A-B] [--output OUT] (palslots quantize --help tells more)
check a --ramp 1-2 --output b|usage: palslots check FILE [--slot N] [--ramp A-B] [--art ART.png] [--threshold T] [--json] (palslots check --help tells more)
recolor a b.png --slot 1 --vision|usage: palslots recolor FILE ART.png --slot N [--from M] [--vision protan|deutan|tritan|value] [--output OUT] (palslots recolor --help tells more)
ROWS
    # An empty folder name (an unset variable) is refused, never the current folder.
    numbered in.bin 64
    expect 2 unpack in.bin --output-dir ''
    [[ $(head -1 "$work/stderr") = 'palslots: --output-dir names no folder: it is empty' ]] ||
        fail "unpack --output-dir '': $(head -1 "$work/stderr")"
    [[ ! -e in-0.pal ]] || fail "unpack --output-dir '' wrote into the current folder"
    local word
    for word in --help -h help; do
        expect 0 "$word"
        grep -q '^  palslots pack OUTPUT' "$work/stdout" || fail "palslots $word: $(head -3 "$work/stdout")"
    done
    expect 0 --version
    grep -qE '^palslots [0-9]+\.[0-9]+\.[0-9]+$' "$work/stdout" || fail "--version: $(cat "$work/stdout")"
    for word in show --help; do
        expect 2 --version "$word"
        [[ $(head -1 "$work/stderr") = 'palslots: --version takes nothing after it' ]] ||
            fail "--version $word: $(head -1 "$work/stderr")"
    done
}

# One table over every command: its words for a run that succeeds, an
# option with its value, another option that takes a value, and a flag (-
# where it has none). Each command's help comes with --help, -h and help
# CMD; --opt=value is --opt value; an option given twice, or without its
# value, is a usage error that names it and gives the command's own usage
# line; so is an empty --output.
case_options_read_alike_in_every_command() {
    numbered in.bin 1024
    expect 0 unpack in.bin --format png-1
    mv in-3.png art.png && rm in-*.png
    expect 0 unpack in.bin --format gpl
    mkdir fixtures && mv in.bin art.png in-*.gpl fixtures/
    local listed
    listed=$(ls -A fixtures)
    local command words option value other flag help usage form wrong said rows
    while IFS='|' read -r command words option value other flag; do
        cd "$work/fixtures" || return
        expect 0 "$command" --help
        help=$(cat "$work/stdout")
        [[ $help = "usage: palslots $command "* && $(wc -l <<<"$help") -ge 2 && ! -s $work/stderr ]] ||
            fail "$command --help: $help"
        usage="$(head -1 <<<"$help") (palslots $command --help tells more)"
        for form in "$command -h" "help $command" "--help $command" "$command $words --help" "$command $words -h"; do
            # shellcheck disable=SC2086  # the words of a row
            run $form
            [[ $status = 0 && $(cat "$work/stdout") = "$help" ]] || fail "palslots $form: status $status, $(head -2 "$work/stdout")"
        done
        # After "--", --help is a word like any other.
        # shellcheck disable=SC2086
        run "$command" $words -- --help
        [[ $status != 0 && ! -s $work/stdout ]] || fail "palslots $command $words -- --help gave help"
        # The usage errors: the words after the row's | the first line said.
        rows=("--nope=1|'--nope' is no option of $command" "--=1|'--=1' is no option of $command"
            "--help=1|--help takes no value" "-h=1|'-h=1' is no option of $command")
        if [[ $option != - ]]; then
            rows+=("$option $value $option $value|$option is given twice"
                "$option=$value $option $value|$option is given twice"
                "$option|$option needs a value")
        fi
        if [[ $other != - ]]; then
            rows+=("$option $other|$option needs a value (the word after it, $other, is an option)"
                "$option $other=1|$option needs a value (the word after it, $other, is an option)")
        fi
        if [[ $flag != - ]]; then
            rows+=("$flag $flag|$flag is given twice" "$flag=yes|$flag takes no value")
            [[ $option = - ]] || rows+=("$option $flag|$option needs a value (the word after it, $flag, is an option)")
        fi
        for row in "${rows[@]}"; do
            wrong=${row%%|*} said=${row#*|}
            # shellcheck disable=SC2086
            expect 2 "$command" $words $wrong
            [[ $(head -1 "$work/stderr") = "palslots: $said" && $(tail -1 "$work/stderr") = "$usage" ]] ||
                fail "palslots $command $words $wrong: standard error $(cat "$work/stderr"), expected palslots: $said and $usage"
        done
        [[ $(ls -A) = "$listed" ]] || fail "a usage error of $command wrote a file: $(ls -A)"
        [[ $option = - ]] && continue
        # --opt=value and --opt value: the same run, each in a copy of the fixtures.
        cd "$work" || return
        rm -rf spaced attached && cp -r fixtures spaced && cp -r fixtures attached
        cd "$work/spaced" || return
        # shellcheck disable=SC2086
        run "$command" $words "$option" "$value"
        [[ $status = 0 ]] || fail "palslots $command $words $option $value: status $status: $(cat "$work/stderr")"
        cp "$work/stdout" "$work/spaced.out"
        cd "$work/attached" || return
        # shellcheck disable=SC2086
        run "$command" $words "$option=$value"
        [[ $status = 0 ]] || fail "palslots $command $words $option=$value: status $status: $(cat "$work/stderr")"
        cmp -s "$work/stdout" "$work/spaced.out" || fail "$command $option=$value printed other text than $option $value"
        cd "$work" || return
        diff -r spaced attached >/dev/null || fail "$command $option=$value wrote other files than $option $value"
        if [[ $command = check ]]; then
            # check writes no file: what it finds is its output.
            [[ -s $work/spaced.out && $(ls -A spaced) = "$listed" ]] ||
                fail "palslots $command $words $option $value found nothing, or wrote a file"
        else
            [[ $(ls -A spaced) != "$listed" ]] || ! cmp -s spaced/in.bin fixtures/in.bin ||
                fail "palslots $command $words $option $value wrote nothing"
        fi
    done <<'ROWS'
show|in.bin|-|-|-|--json
unpack|in.bin|--format|hex|--output-dir|-
pack|out.bin in-0.gpl|--base|in.bin|-|--strict
recolor|in.bin art.png --slot 3|--output|new.png|--from|-
remap|in.bin art.png --slot 3|--dither|ordered|--transparent|-
sheet|in.bin art.png|--output|new.png|--from|-
adjust|in.bin --slot 4|--hue|-30|--chroma|-
ramp|in.bin --slot 2|--colors|0-15|--output|-
learn|in.bin art.png art.png --slot 5|--output|new.bin|-|-
quantize|in.bin art.png --slot 5|--colors|2-9|--output|-
check|in.bin|--threshold|0.5|--slot|--json
ROWS
    # An empty output names no file, never a default name or the current
    # folder; nor does an empty FILE, OUTPUT, PALETTE, ART or --base.
    local args
    cd "$work/fixtures" || return
    while IFS='|' read -r args said; do
        # shellcheck disable=SC2086
        expect 2 $args ''
        [[ $(head -1 "$work/stderr") = "palslots: $said" ]] || fail "palslots $args '': $(head -1 "$work/stderr")"
        [[ $(ls -A) = "$listed" ]] || fail "palslots $args '' wrote a file: $(ls -A)"
    done <<'ROWS'
unpack in.bin --output-dir|--output-dir names no folder: it is empty
recolor in.bin art.png --slot 3 --output|--output names no file: it is empty
sheet in.bin art.png --output|--output names no file: it is empty
remap in.bin art.png --slot 3 --output|--output names no file: it is empty
learn in.bin art.png art.png --slot 3 --output|--output names no file: it is empty
adjust in.bin --slot 3 --hue 10 --output|--output names no file: it is empty
ramp in.bin --slot 3 --colors 0-4 --output|--output names no file: it is empty
quantize in.bin art.png --slot 3 --output|--output names no file: it is empty
quantize in.bin --slot 3|'' names no file: it is empty
check in.bin --art|--art names no file: it is empty
check|'' names no file: it is empty
pack out.bin in-0.gpl --base|--base names no file: it is empty
pack out.bin in-0.gpl|'' names no file: it is empty
pack|'' names no file: it is empty
show|'' names no file: it is empty
unpack|'' names no file: it is empty
recolor in.bin --slot 3|'' names no file: it is empty
sheet in.bin|'' names no file: it is empty
remap in.bin --slot 3|'' names no file: it is empty
learn in.bin art.png --slot 3|'' names no file: it is empty
adjust --slot 3 --hue 10|'' names no file: it is empty
ramp --slot 3 --colors 0-4|'' names no file: it is empty
ROWS
}

case_closed_descriptors() {
    windows && skip "the C runtime keeps descriptors 0 to 2 reserved on Windows"
    printf 'JASC-PAL\n0100\n1\n1 2 3\n' >one.pal
    "${tool[@]}" pack out.bin one.pal <&- >&- 2>&-
    status=$?
    [[ $status = 0 && $(od -An -tx1 -N3 out.bin | tr -d ' ') = 030201 ]] || fail "pack with 0 to 2 closed: status $status"
    # As for palconv, a closed standard output is the null device: the same
    # status, only the text is lost.
    "${tool[@]}" show out.bin >&- 2>/dev/null
    status=$?
    [[ $status = 0 ]] || fail "show with standard output closed: exit status $status, expected 0"
}

case_concurrent_packs_each_leave_a_whole_file() {
    printf 'JASC-PAL\n0100\n1\n1 1 1\n' >a.pal
    printf 'JASC-PAL\n0100\n1\n2 2 2\n' >b.pal
    if ! "${tool[@]}" pack a.bin a.pal || ! "${tool[@]}" pack b.bin b.pal; then
        fail "the reference packs failed"
    fi
    local round pids
    for ((round = 0; round < 20; round++)); do
        pids=()
        "${tool[@]}" pack out.bin a.pal & pids+=($!)
        "${tool[@]}" pack out.bin b.pal & pids+=($!)
        wait "${pids[@]}" || fail "round $round: a concurrent pack failed"
        cmp -s out.bin a.bin || cmp -s out.bin b.bin || fail "round $round: the output is neither pack's whole file"
    done
    [[ $(find . -name '.replace-*' | wc -l) = 0 ]] || fail "concurrent packs left temporary files"
}

case_faults_in_every_system_call_of_a_pack() {
    need strace
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >new.pal
    mkdir target
    printf 'the old file' >target/old.bin
    "${tool[@]}" pack target/new.bin new.pal || fail "a pack without faults failed"
    mv target/new.bin whole-new.bin
    # Each system call of the run, by name and count, as strace sees them.
    strace -f -qq -o calls.log "${tool[@]}" pack target/old.bin new.pal || fail "the traced pack failed"
    printf 'the old file' >target/old.bin
    local name count k how injected=0
    while read -r count name; do
        [[ $name = execve ]] && continue
        for ((k = 1; k <= count; k++)); do
            for how in error=EIO signal=SIGKILL; do
                printf 'the old file' >target/old.bin
                strace -f -qq -o /dev/null -e inject="$name:$how:when=$k" "${tool[@]}" pack target/old.bin new.pal \
                    >/dev/null 2>&1
                status=$?
                injected=$((injected + 1))
                if cmp -s target/old.bin whole-new.bin; then
                    :  # the new file, whole: any status may follow a late fault
                elif [[ $(cat target/old.bin) = 'the old file' ]]; then
                    [[ $status != 0 ]] || fail "$name #$k ($how): status 0 but the old file is still there"
                else
                    fail "$name #$k ($how): the target is neither the old file nor the new one"
                fi
                if [[ $how = error=EIO && $status != 0 ]]; then
                    [[ $(find target -type f | wc -l) = 1 ]] || fail "$name #$k: an error left $(find target -type f)"
                fi
                find target -type f ! -name old.bin -delete
            done
        done
    done < <(sed -E 's/^[0-9]+ +//; s/\(.*//' calls.log | grep -E '^[a-z_0-9]+$' | sort | uniq -c)
    ((injected > 20)) || fail "only $injected faults were injected: the trace saw too few calls"
    echo "injected $injected faults"
}

case_makefile_example_builds_the_file() {
    windows && skip "the example Makefile runs on the build machine"
    need make
    make -s -C "$here/../../examples" PALSLOTS="$(printf '%q ' "${tool[@]}")" OUTPUT="$work/built.bin" >make.log 2>&1 ||
        fail "make in examples failed: $(cat make.log)"
    cmp -s built.bin "$here/../../examples/ramps.bin" || fail "the Makefile's file is not examples/ramps.bin"
}

# --- What a build can trust of every file written

# owner_mode FILE: "USER:GROUP MODE".
owner_mode() {
    stat -c '%U:%G %a' "$1"
}

case_owners_and_set_id_bits() {
    need posix root unprivileged
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >new.pal
    chmod 755 "$work"
    mkdir theirs && chown nobody:nogroup theirs
    # Who runs | the old file's owner and mode | what the new file has. Root
    # may give any owner: it keeps both and the set-ID bits. An ordinary user
    # cannot: the file becomes its own, without the set-ID bits; its own file
    # keeps them.
    local runner old_owner old_mode want file command
    while read -r runner old_owner old_mode want; do
        for command in pack unpack; do
            file=theirs/prog.bin
            [[ $command = unpack ]] && file=theirs/in-0.pal
            rm -f theirs/*
            head -c 1024 /dev/zero >"$file"
            chown "$old_owner" "$file" && chmod "$old_mode" "$file"
            if [[ $command = pack ]]; then
                set -- pack "$file" --base "$file" new.pal
            else
                numbered theirs/in.bin 1024
                set -- unpack theirs/in.bin --output-dir theirs
            fi
            if [[ $runner = root ]]; then
                run "$@"
            else
                as_unprivileged "${tool[@]}" "$@" >"$work/stdout" 2>"$work/stderr"
                status=$?
            fi
            [[ $status = 0 ]] || fail "$command as $runner over $old_owner $old_mode: status $status: $(cat "$work/stderr")"
            [[ $(owner_mode "$file") = "$want" ]] ||
                fail "$command as $runner over $old_owner $old_mode left $(owner_mode "$file"), expected $want"
        done
    done <<'ROWS'
root nobody:nogroup 4755 nobody:nogroup 4755
root nobody:nogroup 2750 nobody:nogroup 2750
root root:nogroup 6755 root:nogroup 6755
nobody root:root 6777 nobody:nogroup 777
nobody root:nogroup 4766 nobody:nogroup 766
nobody nobody:nogroup 6755 nobody:nogroup 6755
ROWS
}

case_writes_through_symbolic_links() {
    need posix
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >new.pal
    mkdir real
    # The name given | what it is | the file that must hold the result.
    local name setup target
    while IFS='|' read -r name setup target; do
        rm -rf real/* ./*.bin
        eval "$setup"
        expect 0 pack "$name" new.pal
        [[ -L $name ]] || fail "$name: the link was replaced by a file"
        [[ -f $target && $(od -An -tx1 -N3 "$target" | tr -d ' ') = 090909 ]] ||
            fail "$name ($setup): $target does not hold the pack"
        [[ $(find . -name '.replace-*' | wc -l) = 0 ]] || fail "$name: a temporary file was left"
    done <<'ROWS'
link.bin|head -c 1024 /dev/zero >real/p.bin; ln -s real/p.bin link.bin|real/p.bin
chain.bin|head -c 1024 /dev/zero >real/p.bin; ln -s p.bin real/one.bin; ln -s real/one.bin chain.bin|real/p.bin
dangling.bin|ln -s real/new.bin dangling.bin|real/new.bin
ROWS
    # Not regular files once followed, and files with other names, are refused
    # and left as they were.
    head -c 1024 /dev/zero >real/p.bin
    ln real/p.bin other-name.bin
    ln -s /dev/null null.bin
    mkfifo real/fifo && ln -s real/fifo fifo.bin
    while IFS='|' read -r name message; do
        expect 1 pack "$name" new.pal
        stderr_is "$name: $message"
    done <<'ROWS'
null.bin|is no regular file (a folder, a FIFO or a device): nothing was written
fifo.bin|is no regular file (a folder, a FIFO or a device): nothing was written
other-name.bin|has other names (hard links), which replacing it would split from it: it was left as it was
ROWS
    # /dev/stdout is a link to the pipe standard output is.
    "${tool[@]}" pack /dev/stdout new.pal 2>"$work/stderr" | cat >/dev/null
    status=${PIPESTATUS[0]}
    [[ $status = 1 ]] || fail "pack /dev/stdout into a pipe: status $status, expected 1"
    stderr_is "/dev/stdout: is no regular file (a folder, a FIFO or a device): nothing was written"
    # A file the shell holds open, behind /dev/stdout or /dev/fd/N, is never
    # replaced: what the shell appends after would be lost with it.
    seq 1 100 >log.txt
    cp log.txt kept.txt
    for name in /dev/stdout /dev/fd/3; do
        "${tool[@]}" pack "$name" new.pal 2>"$work/stderr" >>log.txt 3>>log.txt
        status=$?
        [[ $status = 1 ]] || fail "pack $name into a file the shell appends to: status $status, expected 1"
        stderr_is "$name: names an open descriptor, whose file replacing it would cut from it (name the file itself): nothing was written"
        cmp -s log.txt kept.txt || fail "pack $name changed the file the shell appends to"
    done
    [[ -L null.bin && -c /dev/null && -p real/fifo ]] || fail "a link to a device or a FIFO was replaced"
    cmp -s real/p.bin <(head -c 1024 /dev/zero) || fail "a file with two names was changed"
    [[ $(stat -c %h real/p.bin) = 2 ]] || fail "the two names of a file were split"
    # unpack writes through a link too.
    numbered in.bin 1024
    mkdir out
    ln -s ../real/slot.pal out/in-4.pal
    expect 0 unpack in.bin --output-dir out
    palconv in.bin palconv.pal 4 >/dev/null
    if [[ ! -L out/in-4.pal ]] || ! cmp -s real/slot.pal palconv.pal; then
        fail "unpack did not write through out/in-4.pal"
    fi
}

case_read_only_targets_are_refused() {
    need unprivileged
    chmod 777 "$work"
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >x.pal
    numbered p.bin 1024
    numbered in.bin 1024
    mkdir out && chmod 777 out
    printf 'keep me' >out/in-0.pal
    chmod 444 p.bin out/in-0.pal
    chmod 644 x.pal in.bin
    cp p.bin kept.bin
    local command
    for command in "pack p.bin --base p.bin x.pal" "unpack in.bin --output-dir out"; do
        # shellcheck disable=SC2086  # the words of a row
        as_unprivileged "${tool[@]}" $command >"$work/stdout" 2>"$work/stderr"
        status=$?
        [[ $status = 1 ]] || fail "$command over a read-only file: status $status, expected 1"
    done
    [[ $(tr -d '\r' <"$work/stderr") = "palslots: out/in-0.pal: cannot be written: Permission denied; it was left as it was" ]] ||
        fail "unpack over a read-only file said $(cat "$work/stderr")"
    cmp -s p.bin kept.bin || fail "pack replaced a read-only file"
    [[ $(cat out/in-0.pal) = 'keep me' && $(find out -type f | wc -l) = 1 ]] || fail "unpack replaced a read-only file"
}

# slot_palette N: a JASC-PAL palette of one color, N N N.
slot_palette() {
    printf 'JASC-PAL\n0100\n1\n%d %d %d\n' "$1" "$1" "$1"
}

case_concurrent_in_place_packs_lose_no_update() {
    local slot round before=()
    for ((slot = 0; slot < 16; slot++)); do
        slot_palette $((slot + 1)) >"slot$slot.pal"
        before+=(-)  # "-" leaves a slot as it is
    done
    # Sixteen packs at once, each into its own slot, over one file: every
    # one of them must be in it.
    for ((round = 0; round < 20; round++)); do
        head -c 1024 /dev/zero >shared.bin
        for ((slot = 0; slot < 16; slot++)); do
            "${tool[@]}" pack shared.bin --base shared.bin "${before[@]:0:slot}" "slot$slot.pal" &
        done
        wait
        for ((slot = 0; slot < 16; slot++)); do
            [[ $(od -An -tu1 -j $((slot * 64)) -N1 shared.bin | tr -d ' ') = $((slot + 1)) ]] ||
                fail "round $round: slot $slot lost its update"
        done
    done
    [[ $(find . -name '.replace-*' | wc -l) = 0 ]] || fail "concurrent packs left temporary files"
    # A lock held past the deadline: the run says so and changes nothing.
    windows && return
    need flock
    cp shared.bin kept.bin
    # This shell holds the lock on a description of its own, which the run
    # inherits but cannot take the lock through.
    exec 9<shared.bin
    flock -x 9 || fail "flock(1) could not take the lock"
    expect 1 pack shared.bin --base shared.bin slot3.pal
    stderr_is "shared.bin: another run has held its lock for 10 seconds: it was left as it was"
    exec 9<&-
    cmp -s shared.bin kept.bin || fail "a pack that could not take the lock changed the file"
}

case_signals_leave_no_temporary_file() {
    need posix timeout
    numbered in.bin 1024
    mkdir out
    expect 0 unpack in.bin --output-dir out
    local run signal killed=0 delay signals=(TERM INT HUP)
    for ((run = 0; run < 200; run++)); do
        signal=${signals[run % 3]}
        printf -v delay '0.%03d' $((RANDOM % 12))
        timeout --preserve-status -s "$signal" "$delay" "${tool[@]}" unpack in.bin --output-dir out --format gpl \
            >/dev/null 2>&1
        status=$?
        ((status > 128)) && killed=$((killed + 1))
        [[ $(find out -name '.replace-*' | wc -l) = 0 ]] || fail "run $run ($signal after ${delay}s) left $(find out -name '.replace-*')"
        if ((status > 128)); then
            [[ $(kill -l $((status - 128))) = "$signal" ]] || fail "run $run ended by signal $((status - 128)), expected $signal"
        fi
    done
    ((killed > 0)) || skip "no run of 200 was killed before it ended: too fast a machine to test"
    echo "$killed of 200 runs were killed by their signal"
}

case_unpack_writes_a_latin1_name_as_utf8() {
    windows && skip "a file name's bytes that are not UTF-8 are no name on Windows"
    numbered in.bin 1024
    local name=$'caf\xe9'
    cp in.bin "$name.bin"
    expect 0 unpack "$name.bin" --format gpl
    [[ $(sed -n 2p "$name-0.gpl") = 'Name: caf?-0' ]] || fail "the GIMP palette's name line is $(sed -n 2p "$name-0.gpl" | od -c | head -2)"
    expect 0 unpack "$name.bin" --format txt
    [[ $(sed -n 2p "$name-0.txt" | tr -d '\r') = ';Palette Name: caf?-0' ]] ||
        fail "the Paint.NET palette's name line is $(sed -n 2p "$name-0.txt" | od -c | head -2)"
    expect 0 unpack "$name.bin" --format json
    grep -q '^{"name": "caf?-0", ' "$name-0.json" || fail "the JSON palette's name is not caf?-0: $(head -c 40 "$name-0.json")"
}

case_unpack_then_pack_gives_any_file_back() {
    local size format suffix
    for size in 0 1 63 64 100 1023 1024 1025 5000; do
        numbered "s$size.bin" "$size"
        for format in pal gpl act ase txt hex png-1 png-8 png-32; do
            rm -rf out && mkdir out
            expect 0 unpack "s$size.bin" --format "$format" --output-dir out
            case $format in
            png-1) suffix=.png ;;
            png-8) suffix=-8x.png ;;
            png-32) suffix=-32x.png ;;
            *) suffix=.$format ;;
            esac
            # shellcheck disable=SC2046  # one word a slot's file
            expect 0 pack out/packed.bin --base "s$size.bin" $(slots_of "out/s$size" "$suffix")
            cmp -s out/packed.bin "s$size.bin" ||
                fail "$size bytes in $format: unpack then pack gave $(wc -c <out/packed.bin) bytes, not the file"
        done
    done
}

case_a_forgotten_output_is_refused() {
    numbered in.bin 1024
    local format name
    # Every format a file of which tells itself apart from a custom-palette
    # file: by its signature, or read whole as a palette (json, hex, aco, and
    # act's 772 bytes, count and transparency index included). A color table
    # of 768 bytes cannot be told from a file of 12 slots.
    for format in pal gpl ase txt png-1 riff json hex aco act; do
        rm -rf out && mkdir out
        expect 0 unpack in.bin --format "$format" --output-dir out
        name=$(find out -name 'in-0.*')
        cp "$name" kept
        # shellcheck disable=SC2046  # one word a slot's file
        expect 1 pack $(find out -name 'in-*' | sort -V)
        stderr_is "$name: is a palette file, not a custom-palette file (pack's first file is OUTPUT): nothing was written"
        cmp -s "$name" kept || fail "a pack without OUTPUT wrote over $name"
    done
}

# A palette file (or a PNG image) is no custom-palette file: every command
# that reads one as FILE (or pack's --base) refuses it, and writes nothing.
case_a_palette_file_is_no_file() {
    numbered in.bin 1024
    expect 0 unpack in.bin --format png-1
    mv in-3.png art.png && rm in-*.png
    local format name command what
    for format in pal gpl ase txt png-1 riff json hex aco; do
        rm -rf out && mkdir out
        expect 0 unpack in.bin --format "$format" --output-dir out
        name=$(find out -name 'in-0.*')
        what='a palette file'
        [[ $format = png-1 ]] && what='a PNG image'
        while IFS='|' read -r command context; do
            # shellcheck disable=SC2086  # the words of a row
            expect 1 ${command/FILE/$name}
            stderr_is "$name: is $what, not a custom-palette file $context"
            [[ ! -s $work/stdout ]] || fail "palslots ${command/FILE/$name} printed $(head -c 200 "$work/stdout")"
            [[ ! -e art-3.png && ! -e art-slots.png ]] || fail "palslots ${command/FILE/$name} wrote its art"
            [[ ! -e new.bin && -z $(find . -maxdepth 1 -name 'in-0-*') ]] ||
                fail "palslots ${command/FILE/$name} wrote $(ls)"
        done <<'ROWS'
show FILE|(show lists the slots of one)
check FILE --threshold 0.5|(check reads the slots of one)
recolor FILE art.png --slot 3|(recolor's FILE is the custom-palette file, ART.png comes after it): nothing was written
sheet FILE art.png|(sheet's FILE is the custom-palette file, ART.png comes after it): nothing was written
unpack FILE|(unpack writes the slots of one): nothing was written
pack new.bin --base FILE -|(pack's --base is the custom-palette file OUTPUT starts from): nothing was written
ROWS
    done
    # FILE and ART the wrong way round.
    expect 1 recolor art.png in.bin --slot 3
    stderr_is "art.png: is a PNG image, not a custom-palette file (recolor's FILE is the custom-palette file, ART.png comes after it): nothing was written"
    # A custom-palette file is shown, even of 768 bytes, as a color table is.
    head -c 768 in.bin >short.bin
    expect 0 show short.bin
}

case_messages_say_why() {
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >x.pal
    mkdir folder
    # The command | what it says.
    local args message
    while IFS='|' read -r args message; do
        # shellcheck disable=SC2086  # the words of a row
        expect 1 $args
        reason_is "${message%%|*}" "${message#*|}"
    done <<'ROWS'
pack no/such/p.bin x.pal|palslots: no/such/p.bin: cannot be written: |No such file or directory
show folder|palslots: folder: cannot be read: |Is a directory
show missing.bin|palslots: missing.bin: cannot be read: |No such file or directory
pack out.bin folder|palslots: folder: cannot be read: |Is a directory
ROWS
    # Standard output on a full disk, for every command that prints.
    numbered in.bin 1024
    for args in "show in.bin" "show in.bin --json" "check in.bin --threshold 0.5" "check in.bin --json" "--help" \
        "help pack" "adjust --help" "--version"; do
        # shellcheck disable=SC2086  # the words of a row
        run_to /dev/full $args
        [[ $status = 1 ]] || fail "palslots $args >/dev/full: status $status"
        reason_is "palslots: standard output: cannot be written: " "No space left on device"
    done
    # An empty name is no name for the system to give a reason about.
    expect 2 pack '' x.pal
    [[ $(head -1 "$work/stderr") = "palslots: '' names no file: it is empty" ]] ||
        fail "pack '' x.pal said $(cat "$work/stderr")"
}

case_messages_give_a_full_disk_as_the_system_says_it() {
    need strace
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >x.pal
    numbered full.bin 1024
    cp full.bin kept.bin
    strace -f -qq -o /dev/null -e inject=write:error=ENOSPC:when=1 "${tool[@]}" pack full.bin x.pal \
        >/dev/null 2>"$work/stderr"
    stderr_is "palslots: full.bin: cannot be written: No space left on device; it was left as it was"
    cmp -s full.bin kept.bin || fail "a full disk changed the file"
}

case_messages_give_an_ordinary_users_reasons() {
    need root unprivileged
    printf 'JASC-PAL\n0100\n1\n9 9 9\n' >x.pal
    # A folder the user may not write, and a sticky folder's file of another
    # user, which the user may write but not replace.
    mkdir closed sticky && chmod 755 closed && chmod 1777 sticky
    printf 'theirs' >sticky/p.bin && chmod 666 sticky/p.bin
    local args message
    while IFS='|' read -r args message; do
        # shellcheck disable=SC2086  # the words of a row
        as_unprivileged "${tool[@]}" $args >/dev/null 2>"$work/stderr"
        stderr_is "$message"
    done <<'ROWS'
pack closed/p.bin x.pal|palslots: closed/p.bin: cannot be written: Permission denied
pack sticky/p.bin x.pal|palslots: sticky/p.bin: cannot be written: Operation not permitted; it was left as it was
ROWS
    [[ $(cat sticky/p.bin) = theirs ]] || fail "the sticky folder's file was replaced"
}

case_messages_escape_control_characters_on_a_terminal() {
    need terminal
    local shown
    shown=$(on_terminal show $'a\e]0;x\a.bin')
    [[ $shown = *'palslots: a\x1b]0;x\x07.bin: cannot be read: No such file or directory'* ]] ||
        fail "on a terminal, a name's control characters were not escaped: $(od -c <<<"$shown" | head -3)"
    # A line feed in a name begins no line of its own there.
    shown=$(on_terminal show $'a\nforged.bin')
    [[ $shown = *'palslots: a\x0aforged.bin: cannot be read: No such file or directory'* ]] ||
        fail "on a terminal, a name's line feed was not escaped: $(od -c <<<"$shown" | head -3)"
    # Not on a pipe: the name as it is.
    expect 1 show $'a\e]0;x\a.bin'
    stderr_is $'palslots: a\e]0;x\a.bin: cannot be read: No such file or directory'
}

# --- adjust and ramp

# variants.py: an Oklab of its own, from Ottosson's published formulas
# through Python's floats and its power function, to check adjust and ramp
# against. `variants.py make FILE` writes a 1100-byte file whose slot 4
# holds dull colors (a hue turn keeps them inside sRGB) and whose slot 2
# runs from black to a ramp's white end; `variants.py adjust IN OUT SLOT A B
# DEG C L` and `variants.py ramp IN OUT SLOT A B` write what palslots must.
write_variants_py() {
    cat >variants.py <<'PY'
import sys

M1 = [[0.4122214708, 0.5363325363, 0.0514459929], [0.2119034982, 0.6806995451, 0.1073969566],
      [0.0883024619, 0.2817188376, 0.6299787005]]
M2 = [[0.2104542553, 0.7936177850, -0.0040720468], [1.9779984951, -2.4285922050, 0.4505937099],
      [0.0259040371, 0.7827717662, -0.8086757660]]
M2_INV = [[1, 0.3963377774, 0.2158037573], [1, -0.1055613458, -0.0638541728], [1, -0.0894841775, -1.2914855480]]
M1_INV = [[4.0767416621, -3.3077115913, 0.2309699292], [-1.2684380046, 2.6097574011, -0.3413193965],
          [-0.0041960863, -0.7034186147, 1.7076147010]]

def times(m, v):
    return [sum(m[i][j] * v[j] for j in range(3)) for i in range(3)]

def decode(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

def encode(x):
    assert -1e-6 <= x <= 1 + 1e-6, "left sRGB: %r" % x
    x = min(max(x, 0.0), 1.0)
    e = 12.92 * x if x <= 0.0031308 else 1.055 * x ** (1 / 2.4) - 0.055
    return int(e * 255 + 0.5)

def lab(rgb):
    lms = times(M1, [decode(c) for c in rgb])
    return times(M2, [v ** (1 / 3) if v >= 0 else -((-v) ** (1 / 3)) for v in lms])

def rgb(l):
    return [encode(c) for c in times(M1_INV, [v ** 3 for v in times(M2_INV, l)])]

def colors(data, slot):
    return [[data[slot * 64 + i * 4 + 2], data[slot * 64 + i * 4 + 1], data[slot * 64 + i * 4]] for i in range(16)]

def store(data, slot, cs):
    for i, (r, g, b) in enumerate(cs):
        data[slot * 64 + i * 4:slot * 64 + i * 4 + 3] = bytes([b, g, r])

if sys.argv[1] == "make":
    data = bytearray((i * 7 + 1) % 256 for i in range(1100))
    store(data, 4, [[120 + (i * 37) % 60, 110 + (i * 53) % 50, 100 + (i * 71) % 70] for i in range(16)])
    store(data, 2, [[0, 0, 0]] + [[9 * i, 5, 200] for i in range(1, 15)] + [[255, 255, 255]])
    open(sys.argv[2], "wb").write(data)
    sys.exit()
data = bytearray(open(sys.argv[2], "rb").read())
slot, first, last = int(sys.argv[4]), int(sys.argv[5]), int(sys.argv[6])
cs = colors(data, slot)
if sys.argv[1] == "adjust":
    import math
    turn, chroma, light = (float(v) for v in sys.argv[7:10])
    s, c = math.sin(math.radians(turn)), math.cos(math.radians(turn))
    for i in range(first, last + 1):
        L, a, b = lab(cs[i])
        cs[i] = rgb([min(L * light, 1.0), (a * c - b * s) * chroma, (a * s + b * c) * chroma])
else:
    ends = lab(cs[first]), lab(cs[last])
    for i in range(first + 1, last):
        t = (i - first) / (last - first)
        cs[i] = rgb([ends[0][k] + (ends[1][k] - ends[0][k]) * t for k in range(3)])
store(data, slot, cs)
open(sys.argv[3], "wb").write(data)
PY
}

case_adjust_and_ramp_give_the_expected_bytes() {
    write_variants_py
    /usr/bin/python3 variants.py make in.bin || fail "variants.py could not make its file"
    cp in.bin kept.bin
    local args expected
    while IFS='|' read -r args expected; do
        rm -f out.bin
        # shellcheck disable=SC2086  # the words of a row
        expect 0 $args --output out.bin
        # shellcheck disable=SC2086
        /usr/bin/python3 variants.py "${expected%% *}" in.bin expected.bin ${expected#* } ||
            fail "variants.py $expected failed"
        cmp out.bin expected.bin || fail "palslots $args: not the bytes expected ($(cmp -l out.bin expected.bin | head -3 | tr '\n' ' '))"
        [[ ! -s $work/stderr ]] || fail "palslots $args said $(cat "$work/stderr")"
        cmp -s out.bin in.bin && fail "palslots $args changed nothing"
        cmp -s in.bin kept.bin || fail "palslots $args --output changed its input"
        # In place: the same bytes, into FILE itself.
        cp in.bin inplace.bin
        # shellcheck disable=SC2086
        expect 0 ${args/in.bin/inplace.bin}
        cmp -s inplace.bin out.bin || fail "palslots $args in place gave other bytes than with --output"
    done <<'ROWS'
adjust in.bin --slot 4 --colors 2-5 --hue 30|adjust 4 2 5 30 1 1
adjust in.bin --slot 4 --hue -145.5 --chroma 1.25 --lightness 0.9|adjust 4 0 15 -145.5 1.25 0.9
adjust in.bin --slot 4 --colors 15 --lightness 1.1 --chroma 0|adjust 4 15 15 0 0 1.1
adjust in.bin --slot 4 --colors=0 --hue=-90|adjust 4 0 0 -90 1 1
ramp in.bin --slot 2 --colors 0-15|ramp 2 0 15
ramp in.bin --slot 4 --colors 1-8|ramp 4 1 8
ROWS
    # What changes nothing writes nothing.
    expect 0 adjust in.bin --slot 7 --hue 360
    cmp -s in.bin kept.bin || fail "a whole turn in place changed the file"
}

case_adjust_keeps_a_gray_gray() {
    # Slot 0 of the example is a ramp of grays, black to white: no chroma
    # factor or turn gives one of them a chroma, so nothing changes.
    cp "$here/../../examples/ramps.bin" in.bin
    cp in.bin kept.bin
    local args
    for args in '--chroma 1e6' '--chroma 1e8 --hue 77' '--hue -123.5 --chroma 4'; do
        # shellcheck disable=SC2086  # the words of a case
        expect 0 adjust in.bin --slot 0 $args --output out.bin
        cmp -s out.bin kept.bin || fail "adjust --slot 0 $args changed a gray: $(cmp -l out.bin kept.bin | head -3 | tr '\n' ' ')"
    done
    # At any lightness factor a gray stays a gray.
    expect 0 adjust in.bin --slot 0 --chroma 1e6 --lightness 0.77 --output out.bin
    expect 0 show out.bin
    local color colors
    colors=$(grep '^ *0 ' "$work/stdout" | grep -oE '#[0-9a-f]{6}')
    [[ $(wc -w <<<"$colors") = 16 ]] || fail "show gave slot 0 as $(head -1 "$work/stdout")"
    for color in $colors; do
        [[ ${color:1:2} = "${color:3:2}" && ${color:3:2} = "${color:5:2}" ]] || fail "a gray became $color"
    done
}

case_adjust_and_ramp_usage_errors() {
    numbered in.bin 1024
    cp in.bin kept.bin
    local args message
    while IFS='|' read -r args message; do
        # shellcheck disable=SC2086  # the words of a row
        expect 2 $args
        [[ $(head -1 "$work/stderr") = "$message" && $(tail -1 "$work/stderr") = "usage: palslots ${args%% *} FILE --slot N "* ]] ||
            fail "palslots $args: standard error $(cat "$work/stderr")"
    done <<'ROWS'
adjust in.bin --hue 10|palslots: adjust needs --slot N, the slot to change (0 to 15)
adjust in.bin --slot 16 --hue 10|palslots: '16' is no slot: --slot takes 0 to 15
adjust in.bin --slot -1 --hue 10|palslots: '-1' is no slot: --slot takes 0 to 15
adjust in.bin --slot 3x --hue 10|palslots: '3x' is no slot: --slot takes 0 to 15
adjust in.bin --slot 3|palslots: adjust needs --hue, --chroma or --lightness
adjust in.bin --slot 3 --colors 16 --hue 1|palslots: '16' is no range of colors: --colors takes A-B or A, colors 0 to 15, A at most B
adjust in.bin --slot 3 --colors 5-16 --hue 1|palslots: '5-16' is no range of colors: --colors takes A-B or A, colors 0 to 15, A at most B
adjust in.bin --slot 3 --colors 9-4 --hue 1|palslots: '9-4' is no range of colors: --colors takes A-B or A, colors 0 to 15, A at most B
adjust in.bin --slot 3 --colors -3 --hue 1|palslots: '-3' is no range of colors: --colors takes A-B or A, colors 0 to 15, A at most B
adjust in.bin --slot 3 --hue ten|palslots: 'ten' is no number of degrees: --hue takes a decimal number such as -30 or 12.5
adjust in.bin --slot 3 --hue inf|palslots: 'inf' is no number of degrees: --hue takes a decimal number such as -30 or 12.5
adjust in.bin --slot 3 --hue 1,5|palslots: '1,5' is no number of degrees: --hue takes a decimal number such as -30 or 12.5
adjust in.bin --slot 3 --chroma -0.5|palslots: '-0.5' is no factor: --chroma takes a decimal number, 0 or more (1 leaves it as it is)
adjust in.bin --slot 3 --lightness nan|palslots: 'nan' is no factor: --lightness takes a decimal number, 0 or more (1 leaves it as it is)
adjust in.bin out.bin --slot 3 --hue 1|palslots: adjust takes one FILE
adjust in.bin --slot 3 --hue|palslots: --hue needs a value
ramp in.bin --slot 3|palslots: ramp needs --colors A-B, the colors to change (0 to 15)
ramp in.bin --slot 3 --colors 4-5|palslots: --colors 4-5: ramp takes at least 3 colors, its two ends and one or more between
ramp in.bin --slot 3 --colors 0-2 --hue 4|palslots: '--hue' is no option of ramp
ROWS
    cmp -s in.bin kept.bin || fail "a refused adjust or ramp changed the file"
    expect 0 adjust in.bin --slot 0 --hue +12.5e0 --chroma .5 --lightness 1
    # A slot or a color is digits alone, read alike by every command: 3,
    # 03, 003 and 0003 are 3.
    expect 0 unpack in.bin --format png-1
    local command digits
    for command in "adjust in.bin --hue 30 --colors 2-9 --slot N" "ramp in.bin --colors 2-9 --slot N" \
        "adjust in.bin --slot 3 --hue 30 --colors 2-N" "recolor in.bin in-5.png --slot N"; do
        # shellcheck disable=SC2086  # the words of a row
        expect 0 ${command/N/3} --output three.out
        for digits in 03 003 0003 00000000000000000000003; do
            # shellcheck disable=SC2086
            expect 0 ${command/N/$digits} --output digits.out
            cmp -s three.out digits.out || fail "palslots $command $digits is not $command 3"
        done
    done
    # A number too small for a double is a number all the same: about 0.
    local option tiny
    for option in --hue --chroma --lightness; do
        expect 0 adjust in.bin --slot 5 "$option" 0 --output zero.out
        for tiny in 1e-400 -1e-999 "0.$(printf '0%.0s' {1..400})1"; do
            [[ $option = --hue || $tiny != -* ]] || continue
            expect 0 adjust in.bin --slot 5 "$option" "$tiny" --output tiny.out
            cmp -s zero.out tiny.out || fail "adjust $option ${tiny:0:20} is not $option 0"
        done
    done
}

# With --output, FILE is an input: an OUT that is FILE under another
# spelling, a link or another name is refused, and FILE stays as it was.
case_adjust_and_ramp_never_write_over_file_given_output() {
    numbered in.bin 1024
    cp in.bin kept.bin
    mkdir sub
    local names=(in.bin ./in.bin sub/../in.bin "$work/in.bin") out command
    if ! windows; then
        ln -s in.bin link.bin && ln in.bin hard.bin
        names+=(link.bin hard.bin)
    fi
    for out in "${names[@]}"; do
        for command in "adjust in.bin --slot 2 --hue 40" "ramp in.bin --slot 2 --colors 0-15"; do
            # shellcheck disable=SC2086  # the words of a row
            expect 1 $command --output "$out"
            stderr_is "$out: is in.bin itself: leave --output out for an edit in place (with --output, FILE is never changed): nothing was written"
            cmp -s in.bin kept.bin || fail "palslots $command --output $out changed FILE"
        done
    done
    # Another file is written, and FILE kept.
    expect 0 adjust in.bin --slot 2 --hue 40 --output other.bin
    cmp -s in.bin kept.bin || fail "adjust --output other.bin changed FILE"
    cmp -s other.bin kept.bin && fail "adjust --output other.bin wrote no change"
}

case_adjust_and_ramp_replace_under_the_lock() {
    # A palette file is no custom-palette file: it is refused, unchanged.
    printf 'JASC-PAL\n0100\n2\n1 2 3\n4 5 6\n' >p.pal
    cp p.pal kept.pal
    expect 1 adjust p.pal --slot 0 --hue 10
    stderr_is "p.pal: is a palette file, not a custom-palette file (adjust changes a slot of one): nothing was written"
    cmp -s p.pal kept.pal || fail "adjust changed a palette file"
    printf '{"name": "p", "colors": ["010203", "040506", "070809"]}\n' >p.json
    cp p.json kept.json
    expect 1 ramp p.json --slot 0 --colors 0-2
    stderr_is "p.json: is a palette file, not a custom-palette file (ramp changes a slot of one): nothing was written"
    cmp -s p.json kept.json || fail "ramp changed a palette file"
    expect 1 ramp missing.bin --slot 0 --colors 0-2 --output out.bin
    reason_is "palslots: missing.bin: cannot be read: " "No such file or directory"
    [[ ! -e out.bin ]] || fail "a failed ramp left its output"
    # Sixteen in-place adjusts of one file at once, each of its own slot:
    # every one of them must be in it.
    local round slot
    for ((round = 0; round < 5; round++)); do
        numbered shared.bin 1024
        for ((slot = 0; slot < 16; slot++)); do
            "${tool[@]}" adjust shared.bin --slot "$slot" --lightness 0 &
        done
        wait
        [[ $(od -An -tx1 -v shared.bin | tr -d ' \n' | sed 's/\(......\)../\1/g' | tr -d 0) = '' ]] ||
            fail "round $round: an adjust lost another's update: $(od -An -tx1 shared.bin | head -3)"
    done
    [[ $(find . -name '.replace-*' | wc -l) = 0 ]] || fail "concurrent adjusts left temporary files"
    windows && return
    # Written through a link, to the file it names.
    numbered real.bin 1024
    ln -s real.bin link.bin
    expect 0 ramp link.bin --slot 1 --colors 0-15
    [[ -L link.bin ]] || fail "ramp replaced the link itself"
    numbered fresh.bin 1024
    cmp -s real.bin fresh.bin && fail "ramp through a link left the file it names as it was"
    # A lock held past the deadline: the run says so and changes nothing.
    command -v flock >/dev/null || skip "no flock(1) here to hold a lock"
    cp real.bin kept.bin
    exec 9<real.bin
    flock -x 9 || fail "flock(1) could not take the lock"
    expect 1 adjust link.bin --slot 3 --hue 90
    stderr_is "link.bin: another run has held its lock for 10 seconds: it was left as it was"
    exec 9<&-
    cmp -s real.bin kept.bin || fail "an adjust that could not take the lock changed the file"
}



run_suite "$@"
