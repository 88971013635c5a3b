#!/usr/bin/env bash
# Builds the tree with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/ and runs every
# test runner and the hushrun checks under them; any sanitizer report fails the run.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-asan}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
flags="-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null || exit 1
cmake --build "$build" -j "$jobs" || exit 1

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
# Mesa unloads its driver when an EGL context is torn down, and what the driver kept for the life of
# the process then shows as leaks from an unknown module. Runs that tear a context down check
# everything but leaks; every other run checks leaks too. Tests that open an offscreen context and
# then tear it down, per runner:
declare -A gl_teardown=(
    [engine_tests]=""
    [kitbag_tests]="SolidBlockTest.TheBlocksSceneLoads*"
    [game_tests]="CourseReplayTest.BehindTheTallWall*"
    [app_tests]="Screenshot.*:CourseScreenshotTest.*:FlowScreensScreenshot.*:HudScreenshotTest.*"
)
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

status=0
run() {
    echo "== $*"
    "$@" >"$data/out.txt" 2>&1
    local rc=$?
    if grep -q -E "ERROR: (Address|Leak)Sanitizer|runtime error:" "$data/out.txt"; then
        cat "$data/out.txt"
        status=1
    elif [ "$expect" != "$rc" ]; then
        tail -n 30 "$data/out.txt"
        echo "exit status $rc, expected $expect"
        status=1
    fi
}
expect=0
for runner in engine_tests kitbag_tests game_tests app_tests; do
    gl=${gl_teardown[$runner]}
    if [ -z "$gl" ]; then
        run "$build/bin/$runner"
    else
        run "$build/bin/$runner" --gtest_filter="-$gl"
        ASAN_OPTIONS=detect_leaks=0 run "$build/bin/$runner" --gtest_filter="$gl"
    fi
done
run "$build/bin/hushrun" --headless --frames 300 --data-dir "$data/game"
run "$build/bin/hushrun" --validate
expect=1
run "$build/bin/hushrun" --validate --content "$root/tests/data/broken_content"
expect=0
ASAN_OPTIONS=detect_leaks=0 run "$build/bin/hushrun" --frames 5 --screenshot "$data/shot.png" \
    --scene gallery --data-dir "$data/game"
[ $status = 0 ] && echo "asan: clean"
exit $status
