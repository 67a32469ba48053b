#!/usr/bin/env bash
# palslots' bash completion (palslots.bash, which the build makes from
# palslots' help): loaded as bash-completion loads it, then asked for the
# words of a few command lines, and its commands and options checked against
# those palslots itself lists.
#
#   completion_test.sh PALSLOTS.BASH PALSLOTS...
#
# PALSLOTS is the command to run, with an emulator before it when cross-built.
set -euo pipefail
completion=$1
shift
palslots=("$@")
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion"
[[ $(complete -p palslots) = 'complete -F _palslots palslots' ]] ||
    fail "palslots.bash does not make _palslots complete palslots: $(complete -p palslots 2>&1)"

# completed WORD...: the words the completion offers for the command line
# WORD..., the last one the word being completed, one a line, sorted.
completed() {
    local COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMPREPLY=()
    _palslots
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort
}

# expect WANTED WORD...: the completion of WORD... is WANTED's words.
expect() {
    local wanted got
    wanted=$(tr ' ' '\n' <<<"$1" | sed '/^$/d' | sort)
    shift
    got=$(completed "$@")
    [[ $got = "$wanted" ]] || fail "palslots completes '$*' as '${got//$'\n'/ }', expected '${wanted//$'\n'/ }'"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
touch game.bin gamma.png other.txt
mkdir games

expect 'recolor remap' palslots re
expect 'quantize' palslots q
expect '--dither' palslots remap f.bin a.png --d
expect 'none ordered diffusion' palslots remap f.bin a.png --dither ''
expect 'ordered' palslots remap f.bin a.png --dither o
expect 'protan deutan tritan value' palslots sheet f.bin a.png --vision ''
expect 'tritan' palslots recolor f.bin a.png --vision t
expect 'pal gpl act ase txt hex png-1 png-8 png-32 riff aco json' palslots unpack f.bin --format ''
# --format=png, as bash splits it at the =
expect 'png-1 png-8 png-32' palslots unpack f.bin --format = png
expect 'game.bin gamma.png games' palslots show ga
expect 'gamma.png' palslots remap game.bin gam --slot 3 --output gamm
expect 'game.bin' palslots recolor game.bin gamma.png --slot 3 --output game.
expect 'ramp recolor remap' palslots help r

# Every command palslots --help lists, and no other, is completed, and each
# with every option of its own usage line (palslots CMD --help) and --help.
listed=$("${palslots[@]}" --help | awk '$1 == "palslots" && $2 ~ /^[a-z]/ && $2 != "help" { print $2 }' | sort)
[[ -n $listed ]] || fail "palslots --help lists no command"
commands=$(completed palslots '' | grep -v -e '^-' -e '^help$')
[[ $commands = "$listed" ]] ||
    fail "the completion's commands, ${commands//$'\n'/ }, are not palslots --help's, ${listed//$'\n'/ }"
for command in $listed; do
    options=$({
        "${palslots[@]}" "$command" --help | head -n 1 | grep -o -- '--[a-z][a-z-]*'
        echo --help
    } | sort -u)
    got=$(completed palslots "$command" x.bin --)
    [[ $got = "$options" ]] || fail "palslots $command's options complete as ${got//$'\n'/ }, not ${options//$'\n'/ }"
done

if ((failures > 0)); then
    echo "completion_test.sh: $failures checks failed"
    exit 1
fi
echo "completion_test.sh: palslots.bash completes palslots' $(wc -w <<<"$listed") commands, their options and values, and file names"
