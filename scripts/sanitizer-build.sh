#!/usr/bin/env bash
# The one clang sanitizer build that `make fuzz`, `make asan` and `make soak SOAK_ASAN=1` share:
# AddressSanitizer and UndefinedBehaviorSanitizer everywhere, libFuzzer's coverage where fuzzing
# needs it, the fuzz targets on (HUSHRUN_FUZZ), in build-san/ (SAN_BUILD). Sourced by those
# scripts; san_configure makes or refreshes the build.
san_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
san_build=${SAN_BUILD:-$san_root/build-san}
san_jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# UBSan stops at the first report, so a report cannot scroll past unnoticed. libFuzzer's coverage
# is not here: fuzz/CMakeLists.txt puts it only on the folders whose readers the targets fuzz.
san_flags="-fsanitize=address,undefined,float-cast-overflow"
san_flags="$san_flags -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# -O1 as the sanitizers advise, line tables for the reports' stacks (a full -g makes the build and
# the links of these large programs slower for nothing a report prints), and no NDEBUG, so the
# checks in the headers we use stay on.
san_opt="-O1 -gline-tables-only"
# The test runners' own sources at -O0: under the sanitizers that halves their compile time, the
# larger part of this build, while the code they drive stays at -O1 and every check stays on.
san_test_opt="-O0"

san_configure() {
    if ! command -v clang++ >/dev/null 2>&1; then
        echo "sanitizer build: clang++ is missing; scripts/install-deps.sh installs it" >&2
        return 1
    fi
    cmake -S "$san_root" -B "$san_build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$san_opt" \
        -DHUSHRUN_TEST_COMPILE_OPTIONS="$san_test_opt" -DHUSHRUN_FUZZ=ON \
        -DCMAKE_CXX_FLAGS="$san_flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
}

# What every sanitizer run exports; a report anywhere fails it.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$san_root/scripts/lsan-suppressions.txt:print_suppressions=0}
san_report_pattern="ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer"
