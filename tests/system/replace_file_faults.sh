#!/usr/bin/env bash
# replace_file under injected system-call failures (strace): after each
# failure the old file keeps its bytes and permission bits and no temporary
# file is left beside it; a new file is not created at all. A batch of files
# (finish_replacements) likewise: a failure before its renames leaves every
# file as it was, a failure or a kill at a rename each file whole, the old
# or the new.
#
#   replace_file_faults.sh --list
#   replace_file_faults.sh CASE LINE_END REPLACE_TOOL
#
# The rest is tests/testlib.sh's run_suite.
set -u
# shellcheck source=tests/testlib.sh
source "$(dirname "$0")/../testlib.sh"

# The folder's names, its files' bytes and permission bits.
folder_state() {
    local name
    for name in .* *; do
        [[ -f $name ]] && printf '%s %s %s\n' "$name" "$(stat -c %a "$name")" "$(cksum <"$name")"
    done
}

case_faults_leave_the_old_file() {
    need strace
    # The fault, as strace's injection names it | what fails. Each is the
    # first such call the tool makes: the loader makes none of them.
    local faults fault what start before
    faults='write:error=ENOSPC:when=1|writing the temporary file
fsync:error=EIO:when=1|flushing the temporary file
fchmod:error=EPERM:when=1|giving the temporary file its permission bits
rename,renameat,renameat2:error=EXDEV|renaming it over the old file'

    while IFS='|' read -r fault what; do
        for start in existing missing; do
            rm -rf folder && mkdir folder
            if [[ $start = existing ]]; then
                printf 'the old palettes' >folder/palettes.bin
                chmod 640 folder/palettes.bin
            fi
            before=$(cd folder && folder_state)
            strace -f -o /dev/null -e inject="$fault" "${tool[@]}" folder/palettes.bin 'new palettes'
            status=$?
            [[ $status = 1 ]] || fail "$what failing, $start file: exit status $status, expected 1"
            [[ $(cd folder && folder_state) = "$before" ]] ||
                fail "$what failing, $start file: the folder holds $(cd folder && folder_state), expected $before"
        done
    done <<<"$faults"

    # Without a fault: replaced, with the old permission bits.
    rm -rf folder && mkdir folder
    printf 'the old palettes' >folder/palettes.bin
    chmod 640 folder/palettes.bin
    "${tool[@]}" folder/palettes.bin 'new palettes' || fail "replacing without a fault failed"
    [[ $(cd folder && folder_state) = "palettes.bin 640 $(printf 'new palettes' | cksum)" ]] ||
        fail "replacing without a fault left $(cd folder && folder_state)"
}

# The batch's five files: in two folders, two of them missing at first.
batch_names=(folder/a.bin folder/b.bin folder/c.bin folder/sub/d.bin folder/e.bin)

# make_batch_files: folder/ with the old files of the batch (b and e missing).
make_batch_files() {
    rm -rf folder && mkdir -p folder/sub
    local name
    for name in a c sub/d; do
        printf 'old %s' "$name" >"folder/$name.bin"
        chmod 640 "folder/$name.bin"
    done
}

# The batch's arguments for replace_tool: each file and its new text.
batch_arguments() {
    local name
    for name in "${batch_names[@]}"; do
        printf '%s\n%s\n' "$name" "new ${name#folder/}"
    done
}

# The files under folder/, each with its permission bits and bytes.
tree_state() {
    local name
    find folder -type f | sort | while read -r name; do
        printf '%s %s %s\n' "$name" "$(stat -c %a "$name")" "$(cat "$name")"
    done
}

case_batch_faults_before_the_renames_leave_every_file() {
    need strace
    local faults fault what before arguments
    mapfile -t arguments < <(batch_arguments)
    # Each fault strikes the batch's third or later file, after the first
    # ones have gone through that step.
    faults='write:error=ENOSPC:when=3|writing the third temporary file
fchmod:error=EPERM:when=4|giving the fourth temporary file its permission bits
fsync:error=EIO:when=5|flushing the fifth temporary file'
    while IFS='|' read -r fault what; do
        make_batch_files
        before=$(tree_state)
        strace -f -o /dev/null -e inject="$fault" "${tool[@]}" "${arguments[@]}"
        status=$?
        [[ $status = 1 ]] || fail "$what failing: exit status $status, expected 1"
        [[ $(tree_state) = "$before" ]] || fail "$what failing left $(tree_state), expected $before"
    done <<<"$faults"

    # Without a fault: all five replaced, the old files' bits kept.
    make_batch_files
    (umask 022 && "${tool[@]}" "${arguments[@]}") || fail "a batch without a fault failed"
    local want
    want="folder/a.bin 640 new a.bin
folder/b.bin 644 new b.bin
folder/c.bin 640 new c.bin
folder/e.bin 644 new e.bin
folder/sub/d.bin 640 new sub/d.bin"
    [[ $(tree_state) = "$want" ]] || fail "a batch without a fault left $(tree_state), expected $want"
}

# expect_whole_files RENAMED WHAT: after a batch stopped at its rename number
# RENAMED + 1, the files before it are the new ones, those after it the old
# ones, and it either; no temporary file is left but its own new bytes.
expect_whole_files() {
    local renamed=$1 what=$2 i file name bytes temporary
    for i in "${!batch_names[@]}"; do
        file=${batch_names[i]}
        name=${file#folder/}
        if [[ ! -e $file ]]; then
            if [[ $name != b.bin && $name != e.bin ]] || ((i < renamed)); then
                fail "$what: $file is missing"
            fi
            continue
        fi
        bytes=$(cat "$file")
        if [[ $bytes = "new $name" ]]; then
            ((i <= renamed)) || fail "$what: $file is new, though after the stopped rename"
        elif [[ $bytes = "old ${name%.bin}" ]]; then
            ((i >= renamed)) || fail "$what: $file is still old, though renamed before the stop"
        else
            fail "$what: $file holds '$bytes', neither its old nor its new bytes"
        fi
    done
    while read -r temporary; do
        file=${batch_names[renamed]}
        [[ $(cat "$temporary") = "new ${file#folder/}" ]] ||
            fail "$what: the temporary file $temporary is left, holding $(cat "$temporary")"
    done < <(find folder -name '.replace-*')
}

case_batch_stopped_at_a_rename_leaves_each_file_whole() {
    need strace
    local arguments renamed
    mapfile -t arguments < <(batch_arguments)
    for renamed in 0 2 4; do
        # A rename that fails: the batch ends there, with no temporary file.
        make_batch_files
        strace -f -o /dev/null -e inject=rename,renameat,renameat2:error=EXDEV:when=$((renamed + 1)) \
            "${tool[@]}" "${arguments[@]}"
        status=$?
        [[ $status = 1 ]] || fail "rename $((renamed + 1)) failing: exit status $status, expected 1"
        expect_whole_files "$renamed" "rename $((renamed + 1)) failing"
        [[ -z $(find folder -name '.replace-*') ]] || fail "rename $((renamed + 1)) failing left $(find folder -name '.replace-*')"
        [[ $(cat "${batch_names[renamed]}" 2>/dev/null) != new* ]] || fail "the failed rename $((renamed + 1)) put its file in place"

        # Killed on entering a rename: nothing ends the batch more abruptly.
        make_batch_files
        strace -f -o /dev/null -e inject=rename,renameat,renameat2:signal=KILL:when=$((renamed + 1)) \
            "${tool[@]}" "${arguments[@]}"
        status=$?
        [[ $status = 137 ]] || fail "killed at rename $((renamed + 1)): exit status $status, expected 137"
        expect_whole_files "$renamed" "killed at rename $((renamed + 1))"
    done
}

run_suite "$@"
