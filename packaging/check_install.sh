#!/usr/bin/env bash
# Installs a palconv Debian package on this machine, checks the installed
# tools, their manual pages and palslots' bash completion, removes the
# package and checks that nothing of it is left. Needs root (dpkg); CI runs
# it on a machine of its own.
#
#   packaging/check_install.sh DEB BUILT_PALCONV [BUILT_PAGE]
#
# BUILT_PALCONV is the build tree's palconv, whose output the installed one
# must match byte for byte. With BUILT_PAGE (the palconv.html the package
# was made with), the package must also install that page as
# /usr/share/palconv/palconv.html, with a desktop entry that
# desktop-file-validate passes and that opens the page with a command
# installed here, and the entry's icon.
set -euo pipefail
deb=$1
built=$2
built_page=${3-}
here=$(cd "$(dirname "$0")/.." && pwd)
(($(id -u) == 0)) || { echo "check_install.sh needs root to install a package"; exit 1; }
if dpkg-query -W -f='${Status}' palconv 2>/dev/null | grep -q 'install ok installed'; then
    echo "palconv is already installed here: remove it first (dpkg -r palconv)"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

dpkg -i "$deb"
installed=$(command -v palconv) || fail "palconv is not on PATH after dpkg -i"
[[ ${installed:-} = /usr/bin/palconv ]] || fail "palconv on PATH is ${installed:-nothing}, expected /usr/bin/palconv"
(cd "$work" && palconv "$here/examples/ramps.bin" installed.pal 3 >stdout) || fail "the installed palconv failed: $(cat "$work/stdout")"
[[ $(cat "$work/stdout") = 'Done!' ]] || fail "the installed palconv printed $(cat "$work/stdout")"
"$built" "$here/examples/ramps.bin" "$work/built.pal" 3 >/dev/null
cmp "$work/installed.pal" "$work/built.pal" || fail "the installed palconv's palette differs from the build tree's"
page=$(man -w palconv 2>&1) || fail "man -w palconv: $page"
[[ $page = /usr/share/man/man1/palconv.1.gz ]] || fail "man -w palconv found $page"
man -P cat palconv 2>/dev/null | grep -q 'convert a custom-palette slot' || fail "man palconv does not show the page"
[[ $(command -v palslots) = /usr/bin/palslots ]] || fail "palslots is not /usr/bin/palslots after dpkg -i"
(cd "$work" && palslots unpack "$here/examples/ramps.bin" && palslots pack packed.bin --base "$here/examples/ramps.bin" ramps-{0..15}.pal) ||
    fail "the installed palslots failed"
cmp -s "$work/packed.bin" "$here/examples/ramps.bin" || fail "palslots unpack then pack did not give ramps.bin back"
cmp -s "$work/ramps-3.pal" "$work/built.pal" || fail "palslots unpack's slot 3 differs from palconv's output"
# The page as man shows it, read whole (grep -q would end man with SIGPIPE)
# and its justified spaces made one.
shown=$(man -P cat palslots 2>/dev/null | tr -s ' ') || fail "man palslots failed"
[[ $shown = *'palslots - show, unpack, pack, edit and check the slots'* ]] || fail "man palslots does not show the page"
completion=/usr/share/bash-completion/completions/palslots
cmp -s "$completion" "$(dirname "$built")/palslots.bash" || fail "$completion is not the build tree's palslots.bash"
# shellcheck disable=SC2016 # the words are bash's, in the bash that loads it
words=$(bash -c 'source "$1" && COMP_WORDS=(palslots re) COMP_CWORD=1 && _palslots && echo "${COMPREPLY[*]}"' - "$completion") ||
    fail "bash cannot load $completion"
[[ ${words-} = 'recolor remap' ]] || fail "$completion completes 'palslots re' as '${words-}', not 'recolor remap'"
for command in palconv palslots; do
    gzip -dc "/usr/share/man/man1/$command.1.gz" | cmp -s - "$(dirname "$built")/$command.1" ||
        fail "the installed $command.1.gz is not the build tree's $command.1"
done
if [[ -n $built_page ]]; then
    installed_page=/usr/share/palconv/palconv.html
    entry=/usr/share/applications/palconv.desktop
    cmp "$installed_page" "$built_page" || fail "$installed_page is not the page the package was made with, $built_page"
    if [[ -f $entry ]]; then
        desktop-file-validate "$entry" || fail "desktop-file-validate $entry failed"
        exec_line=$(sed -n 's/^Exec=//p' "$entry")
        [[ $exec_line = "sensible-browser $installed_page" ]] || fail "$entry runs $exec_line, not sensible-browser $installed_page"
        command -v sensible-browser >/dev/null || fail "sensible-browser, which $entry runs, is not installed"
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [[ -f /usr/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "the icon $icon of $entry is not installed"
    else
        fail "$entry is not installed"
    fi
fi
mapfile -t files < <(dpkg -L palconv)
echo "installed: ${#files[@]} paths"

dpkg -r palconv
dpkg-query -W -f='${Status}' palconv 2>/dev/null | grep -q 'install ok installed' && fail "palconv is still installed"
for path in "${files[@]}"; do
    # Shared folders (/usr, /usr/bin, ...) stay; every file and every folder
    # of palconv's own must be gone.
    if [[ -f $path || -L $path ]]; then
        fail "$path is left after dpkg -r"
    elif [[ -d $path && $path = */palconv ]]; then
        fail "the folder $path is left after dpkg -r"
    fi
done
command -v palconv >/dev/null && fail "palconv is still on PATH after dpkg -r"
command -v palslots >/dev/null && fail "palslots is still on PATH after dpkg -r"

if ((failures > 0)); then
    echo "check_install.sh: $failures checks failed"
    exit 1
fi
echo "check_install.sh: $deb installs, runs, shows its manual page${built_page:+ and installs the page}, and removes cleanly"
