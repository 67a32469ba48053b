#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR] [JOBS]     (defaults: 60, build/fuzz, 1)
#
# JOBS targets run at once, each on its own core for its whole time. Each
# starts from its seed corpus in fuzz/corpus/NAME, copied so the
# repository's seeds stay as they are. Exits non-zero when a target crashes
# or fails a check; the input that caused it is left in the working
# directory, and that target's log is shown.
set -euo pipefail
seconds=${1:-60}
build=${2:-build/fuzz}
jobs=${3:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# fuzz_one TARGET: runs it, its log in $work/TARGET.log; its status is its
# fuzzer's.
fuzz_one() {
    local target=$1
    mkdir "$work/$target"
    cp "$here/corpus/$target/"* "$work/$target/"
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$work/$target" \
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

for target in read_offset convert import formats; do
    fuzz_one "$target" &
    running[$!]=$target
    while ((${#running[@]} >= jobs)); do
        reap_one
    done
done
while ((${#running[@]} > 0)); do
    reap_one
done
exit "$failed"
