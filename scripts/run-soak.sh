#!/usr/bin/env bash
# The soak: hushrun_soak for SOAK_MINUTES of simulated time (60 by default) with SOAK_SEED, in the
# normal build, or with SOAK_ASAN=1 in the sanitizer build of scripts/run-asan.sh (build-asan/),
# where any AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer report fails it too.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${SOAK_MINUTES:-60}
seed=${SOAK_SEED:-19}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "${SOAK_ASAN:-0}" = 1 ]; then
    build=$root/build-asan
    # The same configuration as scripts/run-asan.sh, so the two share one build.
    flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
else
    build=$root/${BUILD_DIR:-build}
fi
cmake --build "$build" -j "$jobs" --target hushrun_soak || exit 1

out=$(mktemp)
trap 'rm -f "$out"' EXIT
start=$(date +%s)
"$build/bin/hushrun_soak" --minutes "$minutes" --seed "$seed" >"$out" 2>&1
rc=$?
grep -v '^soak:' "$out" | tail -n 20
grep '^soak:' "$out"
echo "soak: $(($(date +%s) - start)) s of real time"
if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out"; then
    grep -E -A 30 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out" | head -n 80
    echo "soak: sanitizer report"
    exit 1
fi
exit $rc
