# shellcheck shell=bash
# What the palslots suites (palslots_test.sh, art_test.sh) share beyond
# tests/testlib.sh: running palslots and checking what it said. `tool`,
# `work` and `status` are the library's (run_suite).
# shellcheck disable=SC2154

# run_to STDOUT ARGS...: runs palslots with its standard output to STDOUT and
# its standard error to $work/stderr.raw, its exit status in $status.
# palslots says why on every path that fails: a failed run that said nothing
# never reached it, as when Wine, on a busy machine, now and then fails to
# start the program. That run is made again, once, and its result stands.
run_to() {
    local out=$1
    shift
    "${tool[@]}" "$@" >"$out" 2>"$work/stderr.raw"
    status=$?
    if windows && ((status != 0)) && [[ ! -s $work/stderr.raw ]]; then
        echo "note: Wine did not start palslots $* (status $status); running it again"
        "${tool[@]}" "$@" >"$out" 2>"$work/stderr.raw"
        status=$?
    fi
    tr -d '\r' <"$work/stderr.raw" >"$work/stderr"
}

# run ARGS...: runs palslots; its output lands in $work/stdout and
# $work/stderr (line ends made LF), its exit status in $status.
run() {
    run_to "$work/stdout.raw" "$@"
    tr -d '\r' <"$work/stdout.raw" >"$work/stdout"
}

# expect STATUS ARGS...: runs palslots and checks its exit status.
expect() {
    local want=$1
    shift
    run "$@"
    [[ $status = "$want" ]] || fail "palslots $*: exit status $status, expected $want; it said $(head -c 400 "$work/stderr")"
}

stderr_is() {
    [[ $(cat "$work/stderr") = "$1" ]] || fail "standard error: $(head -c 400 "$work/stderr"), expected $1"
}

# reason_is TEXT REASON: standard error is TEXT followed by the system's
# REASON; on Windows, whose system words its reasons its own way, by any
# (and its folder separators are read as /).
reason_is() {
    if windows; then
        # shellcheck disable=SC1003  # a backslash, made a slash
        [[ $(tr '\\' / <"$work/stderr") = "$1"?* ]] || fail "standard error: $(head -c 400 "$work/stderr"), expected $1..."
    else
        stderr_is "$1$2"
    fi
}


# on_terminal_of_width COLUMNS ARGS...: on_terminal (tests/testlib.sh) on a
# terminal COLUMNS wide (need terminal first); line ends made LF.
on_terminal_of_width() {
    local columns=$1
    shift
    SHELL=$BASH script -qec "stty cols $columns && $(printf '%q ' "${tool[@]}" "$@")" /dev/null | tr -d '\r'
}
