# shellcheck shell=bash
# What the end-to-end shell tests (cli/harness.sh, palslots/palslots_test.sh)
# share: a check's failure, a case that cannot run here, and the platform.
# The test that sources this sets `failures` (0) and `line_end` (lf or crlf,
# the line end of the tool's text on its platform).

# fail WHAT: counts a failed check, and says what it was.
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# skip WHY: ends the case as one that cannot run here (status 77).
skip() {
    echo "SKIP: $*"
    exit 77
}

# windows: whether the tool runs on Windows.
windows() {
    # shellcheck disable=SC2154 # set by the test that sources this
    [[ $line_end = crlf ]]
}
