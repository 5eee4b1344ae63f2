#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The hardening runs, each in a build folder of its own:
#   build-sanitize  g++ with AddressSanitizer and UndefinedBehaviorSanitizer
#                   (no recovery): every test of the project, windows included;
#   build-fuzz      clang++ with libFuzzer and the same sanitizers: the core's
#                   tests again (clang's UndefinedBehaviorSanitizer checks more
#                   than g++'s) and each fuzz target for a bounded number of
#                   inputs.
# Called by test.sh; run it alone to repeat only these. A first argument of
# "sanitize" or "fuzz" runs only that half.
#
# OMBRAFOT_JOBS limits the build's jobs (see build.sh) and the tests run at
# once, which are otherwise CTEST_PARALLEL_LEVEL or one for each core.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sanitize_build="${OMBRAFOT_SANITIZE_BUILD_DIR:-${root}/build-sanitize}"
fuzz_build="${OMBRAFOT_FUZZ_BUILD_DIR:-${root}/build-fuzz}"
which="${1:-all}"
test_jobs="${OMBRAFOT_JOBS:-${CTEST_PARALLEL_LEVEL:-$(nproc)}}"

# LeakSanitizer stays on. Both suppressions files name only what libraries
# outside the project do, each line with its reason (scripts/*-suppressions.txt).
export ASAN_OPTIONS="${ASAN_OPTIONS:-suppressions=${root}/scripts/asan-suppressions.txt:detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=${root}/scripts/lsan-suppressions.txt:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

if [ "$which" = all ] || [ "$which" = sanitize ]; then
    echo "== Every test under AddressSanitizer and UndefinedBehaviorSanitizer (g++)"
    OMBRAFOT_BUILD_DIR="$sanitize_build" "${root}/scripts/build.sh" \
        -DOMBRAFOT_SANITIZE=ON -DBUILD_TESTING=ON -DOMBRAFOT_BUILD_BENCHMARKS=OFF
    ctest --test-dir "$sanitize_build" --output-on-failure --parallel "$test_jobs"
fi

if [ "$which" = all ] || [ "$which" = fuzz ]; then
    echo "== Core tests and bounded fuzz runs under clang, libFuzzer and the sanitizers"
    OMBRAFOT_BUILD_DIR="$fuzz_build" "${root}/scripts/build.sh" \
        -DCMAKE_CXX_COMPILER=clang++ -DOMBRAFOT_FUZZ=ON -DOMBRAFOT_SANITIZE=ON \
        -DOMBRAFOT_BUILD_UI=OFF -DBUILD_TESTING=ON -DOMBRAFOT_BUILD_BENCHMARKS=OFF
    ctest --test-dir "$fuzz_build" --output-on-failure --parallel "$test_jobs"
fi
