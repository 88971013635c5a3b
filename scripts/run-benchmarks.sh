#!/usr/bin/env bash
# Runs every benchmark program and keeps its JSON results under <build>/bench/.
set -eu
build=${1:-build}
mkdir -p "$build/bench"
status=0
for b in "$build"/bin/bench_*; do
    [ -x "$b" ] || continue
    name=$(basename "$b")
    echo "== $name"
    "$b" --benchmark_out="$build/bench/$name.json" --benchmark_out_format=json || status=1
done
exit $status
