#!/usr/bin/env bash
# Writes palslots' bash completion from palslots' own help: the commands its
# --help lists, each command's options from its usage line, the values an
# option lists (--dither none|ordered|diffusion) and unpack's format names.
# Run by the build on the palslots it built, so that a command or an option
# added to palslots is completed without a word written here.
#
#   packaging/make_bash_completion.sh OUTPUT PALSLOTS...
#
# PALSLOTS is the command to run, with an emulator before it when cross-built.
set -euo pipefail
output=$1
shift
palslots=("$@")

fail() {
    echo "make_bash_completion.sh: $*" >&2
    exit 1
}

# The commands: the lines "  palslots COMMAND ..." of palslots --help, but
# help, which takes a command name rather than options.
help=$("${palslots[@]}" --help) || fail "${palslots[*]} --help failed"
mapfile -t commands < <(sed -n 's/^  palslots \([a-z][a-z-]*\) .*/\1/p' <<<"$help" | grep -vx help)
((${#commands[@]} > 0)) || fail "${palslots[*]} --help lists no command"

cases='' values=''
for command in "${commands[@]}"; do
    usage=$("${palslots[@]}" "$command" --help) || fail "${palslots[*]} $command --help failed"
    line=$(sed -n 's/^usage: palslots '"$command"' //p' <<<"$usage")
    [[ -n $line ]] || fail "$command --help gives no usage line"
    options=$(grep -o -- '--[a-z][a-z-]*' <<<"$line" | sort -u | tr '\n' ' ')
    cases+="    $command) options='${options}--help' ;;"$'\n'
    # An option followed by its values, a|b|c, completes them.
    while read -r option choices; do
        [[ -n $option ]] || continue
        entry="    $option) words='${choices//|/ }' ;;"$'\n'
        # An option two commands share, with the same values, once.
        [[ $values = *"$entry"* ]] || values+=$entry
    done < <(grep -o -- '--[a-z][a-z-]* [a-z0-9-]*|[a-z0-9|-]*' <<<"$line" || true)
    # unpack's formats: the list after "in format F:" in its help.
    if grep -q 'in format F:' <<<"$usage"; then
        mapfile -t formats < <(sed -n '/in format F:/,$p' <<<"$usage" | sed '1s/.*in format F://' | tr '\n' ' ' |
            sed 's/([^)]*)//g; s/ or /, /g' | tr -s ', ' '\n' | grep -x '[a-z0-9-][a-z0-9-]*')
        ((${#formats[@]} > 0)) || fail "$command --help lists no format after \"in format F:\""
        values+="    --format) words='${formats[*]}' ;;"$'\n'
    fi
done

cat >"$output.tmp" <<COMPLETION
# bash completion for palslots(1), made by packaging/make_bash_completion.sh
# from palslots' own help: its commands, their options and the values of
# those that list them; file names everywhere else.
_palslots() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD - 1]}
    local command=\${COMP_WORDS[1]-} options='' words=''
    COMPREPLY=()
    # --option=value: bash makes the = a word of its own.
    if [[ \$prev = = ]] && ((COMP_CWORD >= 2)); then
        prev=\${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ \$cur = = ]]; then
        cur=''
    fi
    if ((COMP_CWORD == 1)); then
        mapfile -t COMPREPLY < <(compgen -W '${commands[*]} help --help --version' -- "\$cur")
        return
    fi
    if [[ \$command = help ]]; then
        ((COMP_CWORD == 2)) && mapfile -t COMPREPLY < <(compgen -W '${commands[*]}' -- "\$cur")
        return
    fi
    case \$prev in
$values    esac
    if [[ -n \$words ]]; then
        mapfile -t COMPREPLY < <(compgen -W "\$words" -- "\$cur")
        return
    fi
    case \$command in
$cases    esac
    if [[ \$cur = -* && -n \$options ]]; then
        mapfile -t COMPREPLY < <(compgen -W "\$options" -- "\$cur")
        return
    fi
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen -f -- "\$cur")
}
complete -F _palslots palslots
COMPLETION
bash -n "$output.tmp" || fail "the completion written is not valid bash"
mv "$output.tmp" "$output"
