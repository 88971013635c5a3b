#!/usr/bin/env bash
# Every test runner and the hushrun checks under AddressSanitizer and UndefinedBehaviorSanitizer,
# in the clang sanitizer build that `make fuzz` shares (scripts/sanitizer-build.sh): after
# `make fuzz` the libraries are built and only the runners and hushrun are left to link. The
# runners are split into gtest shards run JOBS at a time; each shard's output stays in
# build-san/asan-logs/. Any sanitizer report, and any exit status other than the expected one,
# fails the run.
set -u
source "$(dirname "$0")/sanitizer-build.sh"
san_configure || exit 1
cmake --build "$san_build" -j "$san_jobs" \
    --target engine_tests kitbag_tests game_tests app_tests hushrun hushrun_soak || exit 1
bin=$san_build/bin

# Mesa unloads its driver when an EGL context is torn down, and what the driver kept for the life of
# the process then shows as leaks from an unknown module. Preloaded, the driver stays loaded to the
# end, what it keeps stays reachable, and every run checks leaks, the drawing tests too.
driver=$(ls /usr/lib/*/dri/swrast_dri.so /usr/lib/dri/swrast_dri.so 2>/dev/null | head -n 1)
if [ -z "$driver" ]; then
    echo "asan: Mesa's swrast_dri.so is missing; scripts/install-deps.sh installs libgl1-mesa-dri" >&2
    exit 1
fi
preload=$driver${LD_PRELOAD:+:$LD_PRELOAD}
logs=$san_build/asan-logs
rm -rf "$logs"
mkdir -p "$logs"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

# launch ID EXPECTED_STATUS [VAR=value...] COMMAND...: runs in the background, at most JOBS at once.
ids=()
launch() {
    local id=$1 expect=$2
    shift 2
    while [ "$(jobs -rp | wc -l)" -ge "$san_jobs" ]; do wait -n; done
    ids+=("$id")
    echo "$expect" >"$logs/$id.expect"
    echo "$*" >"$logs/$id.cmd"
    (
        start=$SECONDS
        env LD_PRELOAD="$preload" "$@" >"$logs/$id.out" 2>&1
        echo $? >"$logs/$id.rc"
        echo $((SECONDS - start)) >"$logs/$id.time"
    ) &
}

# Two suites stay with the normal build (`make test`), each a quarter of this run on two cores:
# - the SIGKILL trials: the sanitizers cannot report on a process killed with SIGKILL, and what
#   the trials check is the store's durability;
# - the replay-finishes-its-level case: it plays the same 31 replays, in the same kind of child
#   process, as the level report case, which runs here.
declare -A not_sharded=(
    [app_tests]="CrashSafety.*:LevelReplays.EveryLevelHasAReplayThatFinishesItFromAFreshDataFolder"
)

# The cases that take minutes here start first, each on its own, and the rest of every runner
# follows in twice as many shards as jobs, the longest runners first: the last to finish are
# short. This list only sets the order; whatever it names still runs.
heavy=(
    app_tests:LevelReplays.TheLevelReportHasALinePerLevelWithItsMakeUpAndFinish
)
for h in "${heavy[@]}"; do
    runner=${h%%:*}
    cases=${h#*:}
    launch "$runner.${cases//[^A-Za-z0-9_]/_}" 0 "$bin/$runner" --gtest_filter="$cases"
    not_sharded[$runner]=${not_sharded[$runner]:+${not_sharded[$runner]}:}$cases
done
shards=$((san_jobs * 2))
for runner in app_tests game_tests kitbag_tests engine_tests; do
    for ((i = 0; i < shards; i++)); do
        launch "$runner.$i" 0 GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$i "$bin/$runner" \
            --gtest_filter="-${not_sharded[$runner]:-}"
    done
done
launch headless 0 "$bin/hushrun" --headless --frames 300 --data-dir "$data/game"
launch validate 0 "$bin/hushrun" --validate
launch validate-broken 1 "$bin/hushrun" --validate --content "$san_root/tests/data/broken_content"
launch screenshot 0 "$bin/hushrun" --frames 5 \
    --screenshot "$data/shot.png" --scene gallery --data-dir "$data/screenshot"
wait

status=0
for id in "${ids[@]}"; do
    rc=$(cat "$logs/$id.rc" 2>/dev/null || echo missing)
    expect=$(cat "$logs/$id.expect")
    echo "== $id ($(cat "$logs/$id.time" 2>/dev/null || echo ?) s): $(cat "$logs/$id.cmd")"
    if grep -q -E "$san_report_pattern" "$logs/$id.out"; then
        cat "$logs/$id.out"
        echo "$id: sanitizer report"
        status=1
    elif [ "$rc" != "$expect" ]; then
        tail -n 40 "$logs/$id.out"
        echo "$id: exit status $rc, expected $expect"
        status=1
    else
        grep -E "^\[  PASSED  \]|^\[  FAILED  \]" "$logs/$id.out" || true
    fi
done
[ $status = 0 ] && echo "asan: clean"
exit $status
