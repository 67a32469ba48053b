#!/usr/bin/env bash
# replace_file under injected system-call failures (strace): after each
# failure the old file keeps its bytes and permission bits and no temporary
# file is left beside it; a new file is not created at all.
#
#   replace_file_faults.sh REPLACE_TOOL
#
# Exit status 0 when every check held, 1 when one failed, 77 when strace
# cannot inject faults here.
set -u
tool=$1
[[ $tool = /* ]] || tool=$PWD/$tool
command -v strace >/dev/null || { echo "SKIP: no strace here"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
strace -f -o /dev/null true 2>/dev/null || { echo "SKIP: strace cannot trace here"; exit 77; }
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# The folder's names, its files' bytes and permission bits.
folder_state() {
    local name
    for name in .* *; do
        [[ -f $name ]] && printf '%s %s %s\n' "$name" "$(stat -c %a "$name")" "$(cksum <"$name")"
    done
}

# The fault, as strace's injection names it | what fails. Each is the
# first such call the tool makes: the loader makes none of them.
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
        strace -f -o /dev/null -e inject="$fault" "$tool" folder/palettes.bin 'new palettes'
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
"$tool" folder/palettes.bin 'new palettes' || fail "replacing without a fault failed"
[[ $(cd folder && folder_state) = "palettes.bin 640 $(printf 'new palettes' | cksum)" ]] ||
    fail "replacing without a fault left $(cd folder && folder_state)"

if ((failures > 0)); then
    echo "replace_file_faults: $failures checks failed"
    exit 1
fi
echo "replace_file_faults: every check held"
