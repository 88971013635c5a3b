#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer in
# build-fuzz/ and runs each for FUZZ_SECONDS (default 60) from the seed corpus in fuzz/corpus/.
# New inputs stay in build-fuzz/corpus/; a crash leaves its input in build-fuzz/artifacts/ and
# fails the run. Set FUZZ_TARGETS to run only some ("sprite replay_timeline").
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
seconds=${FUZZ_SECONDS:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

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

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHUSHRUN_FUZZ=ON -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 1
cmake --build "$build" -j "$jobs" --target fuzz_all || exit 1

targets=${FUZZ_TARGETS:-$(cd "$root/fuzz" && ls *.cpp | sed 's/\.cpp$//')}
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
status=0
for t in $targets; do
    mkdir -p "$build/corpus/$t" "$build/artifacts" "$root/fuzz/corpus/$t"
    echo "== fuzz_$t for ${seconds}s"
    # -rss_limit_mb and -timeout catch inputs that make a reader blow up or hang.
    "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
        "$build/corpus/$t" "$root/fuzz/corpus/$t" >"$build/fuzz_$t.log" 2>&1
    rc=$?
    grep -E "^stat::number_of_executed_units|^stat::new_units_added" "$build/fuzz_$t.log" |
        tr '\n' ' '
    echo
    if [ $rc -ne 0 ]; then
        tail -n 60 "$build/fuzz_$t.log"
        echo "fuzz_$t failed (exit $rc); inputs in $build/artifacts/"
        status=1
    fi
done
[ $status = 0 ] && echo "fuzz: no crash"
exit $status
