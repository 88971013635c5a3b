#!/usr/bin/env bash
# The soak: hushrun_soak for SOAK_MINUTES of simulated time (60 by default) with SOAK_SEED, in the
# normal build, or with SOAK_ASAN=1 in the clang sanitizer build that `make asan` and `make fuzz`
# share (scripts/sanitizer-build.sh, build-san/), where any AddressSanitizer, LeakSanitizer or
# UndefinedBehaviorSanitizer report fails it too.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${SOAK_MINUTES:-60}
seed=${SOAK_SEED:-19}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ "${SOAK_ASAN:-0}" = 1 ]; then
    source "$root/scripts/sanitizer-build.sh"
    build=$san_build
    san_configure || exit 1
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
report="ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer"
if grep -q -E "$report" "$out"; then
    grep -E -A 30 "$report" "$out" | head -n 80
    echo "soak: sanitizer report"
    exit 1
fi
exit $rc
