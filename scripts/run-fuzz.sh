#!/usr/bin/env bash
# Builds the fuzz targets in the clang sanitizer build (scripts/sanitizer-build.sh: libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer, build-san/, shared with `make asan`) and runs each
# for FUZZ_SECONDS (default 60) from the seed corpus in fuzz/corpus/. New inputs stay in
# build-san/corpus/; a crash leaves its input in build-san/artifacts/ and fails the run. Set
# FUZZ_TARGETS to run only some ("sprite replay_timeline").
set -u
source "$(dirname "$0")/sanitizer-build.sh"
root=$san_root
build=$san_build
jobs=$san_jobs
seconds=${FUZZ_SECONDS:-60}

if ! command -v clang++ >/dev/null 2>&1; then
    echo "fuzz: clang++ is missing; scripts/install-deps.sh installs it" >&2
    exit 1
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' \
    >"$probe/probe.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/probe.cpp" -o "$probe/probe" 2>"$probe/err.txt"; then
    cat "$probe/err.txt" >&2
    echo "fuzz: clang cannot link libFuzzer here; scripts/install-deps.sh installs its runtime" >&2
    exit 1
fi

san_configure || exit 1
cmake --build "$build" -j "$jobs" --target fuzz_all || exit 1

targets=${FUZZ_TARGETS:-$(cd "$root/fuzz" && ls *.cpp | sed 's/\.cpp$//')}
# Each target is one process on one core: JOBS of them run side by side, each for its full time.
for t in $targets; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    mkdir -p "$build/corpus/$t" "$build/artifacts" "$root/fuzz/corpus/$t"
    rm -f "$build/fuzz_$t.rc"
    echo "== fuzz_$t for ${seconds}s"
    # -rss_limit_mb and -timeout catch inputs that make a reader blow up or hang.
    (
        "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
            -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
            "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1
        echo $? >"$build/fuzz_$t.rc"
    ) &
done
wait
status=0
for t in $targets; do
    rc=$(cat "$build/fuzz_$t.rc" 2>/dev/null || echo missing)
    echo "fuzz_$t: $(grep -E "^stat::number_of_executed_units|^stat::new_units_added" \
        "$build/fuzz_$t.log" | tr '\n' ' ')"
    if [ "$rc" != 0 ]; then
        tail -n 60 "$build/fuzz_$t.log"
        echo "fuzz_$t failed (exit $rc); inputs in $build/artifacts/"
        status=1
    fi
done
[ $status = 0 ] && echo "fuzz: no crash"
exit $status
