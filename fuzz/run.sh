#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a bounded time each.
#
#   fuzz/run.sh [SECONDS] [BUILD_DIR]     (defaults: 60, build/fuzz)
#
# Each target starts from its seed corpus in fuzz/corpus/NAME, copied so the
# repository's seeds stay as they are. Exits non-zero on the first crash or
# failed check; the input that caused it is left in the working directory.
set -euo pipefail
seconds=${1:-60}
build=${2:-build/fuzz}
here=$(cd "$(dirname "$0")" && pwd)

for target in read_offset convert import formats; do
    corpus=$(mktemp -d)
    cp "$here/corpus/$target/"* "$corpus/"
    echo "== fuzz_$target for ${seconds}s"
    log=$(mktemp)
    status=0
    "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" >"$log" 2>&1 || status=$?
    grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    if ((status != 0)); then
        tail -40 "$log"
        echo "fuzz_$target failed (status $status)"
        exit 1
    fi
    rm -rf "$corpus" "$log"
done
