#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR] [JOBS]     (defaults: 60, build/fuzz, 1)
#
# JOBS targets run at once (one a core when JOBS is the number of cores),
# each for its whole time. Each starts from its seed corpus in
# fuzz/corpus/NAME, copied so the repository's seeds stay as they are. Exits non-zero when a target crashes
# or fails a check; the input that caused it is left in the working
# directory, and that target's log is shown.
set -euo pipefail
seconds=${1:-60}
build=${2:-build/fuzz}
parallel=${3:-1}
if ! [[ $seconds =~ ^[1-9][0-9]*$ && $parallel =~ ^[1-9][0-9]*$ ]]; then
    echo "fuzz/run.sh: SECONDS and JOBS are whole numbers of at least 1, not \"$seconds\" and \"$parallel\"" >&2
    exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)

# Stopped early (Ctrl-C, a CI timeout), the fuzzers stop too, before their
# folder goes.
# shellcheck disable=SC2317 # run by the EXIT trap
stop_fuzzers() {
    local pids
    pids=$(jobs -p)
    if [[ -n $pids ]]; then
        # shellcheck disable=SC2086 # one process ID a word
        kill $pids 2>/dev/null || true
        wait || true
    fi
    rm -rf "$work"
}
trap stop_fuzzers EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# fuzz_one TARGET: in a background job, becomes the target's fuzzer, its
# log in $work/TARGET.log.
fuzz_one() {
    local target=$1
    mkdir "$work/$target"
    cp "$here/corpus/$target/"* "$work/$target/"
    exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$work/$target" \
        >"$work/$target.log" 2>&1
}

# report TARGET STATUS: its figures, or its log's end and the failure.
report() {
    local target=$1 status=$2
    echo "== fuzz_$target for ${seconds}s"
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$work/$target.log" || true
    if ((status != 0)); then
        tail -40 "$work/$target.log"
        echo "fuzz_$target failed (status $status)"
        return 1
    fi
}

declare -A running=()  # pid -> target
failed=0

# reap_one: waits for one running target to end and reports it.
reap_one() {
    local status=0 pid
    wait -n -p pid "${!running[@]}" || status=$?
    report "${running[$pid]}" "$status" || failed=1
    unset "running[$pid]"
}

for target in read_offset convert import formats art remap quantize; do
    fuzz_one "$target" &
    running[$!]=$target
    while ((${#running[@]} >= parallel)); do
        reap_one
    done
done
while ((${#running[@]} > 0)); do
    reap_one
done
exit "$failed"
