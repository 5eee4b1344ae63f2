#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The job limit of the build and test scripts: OMBRAFOT_JOBS, else
# CMAKE_BUILD_PARALLEL_LEVEL, must reach "cmake --build" as a number (a bare
# --parallel ignores CMAKE_BUILD_PARALLEL_LEVEL), and OMBRAFOT_JOBS must
# reach ctest in test.sh and sanitize.sh. The scripts run against stand-in
# cmake, ctest and dpkg-query on PATH that only write down how they were
# called, so nothing is configured, built or installed.
#
# check-build-jobs.sh SOURCE_DIR
set -euo pipefail

source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# A copy of the scripts, so that the build folder they name is the
# scratch folder's and never the real one.
mkdir -p "${scratch}/clone/scripts" "${scratch}/bin"
cp "${source_dir}/scripts/"*.sh "${source_dir}/scripts/"packages-*.txt "${scratch}/clone/scripts/"
calls="${scratch}/calls"
for tool in cmake ctest; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$calls" >"${scratch}/bin/${tool}"
done
# Every package is there, so install-deps.sh installs nothing.
printf '#!/bin/sh\nprintf installed\n' >"${scratch}/bin/dpkg-query"
chmod +x "${scratch}/bin/"*

# run SCRIPT [ARG...] with the environment given as NAME=VALUE before it;
# prints the exit status, leaves the calls in $calls.
run() {
    local env=()
    while [ "$#" -gt 0 ] && [[ "$1" == *=* ]]; do
        env+=("$1")
        shift
    done
    : >"$calls"
    local status=0
    env -u OMBRAFOT_JOBS -u CMAKE_BUILD_PARALLEL_LEVEL -u CTEST_PARALLEL_LEVEL -u CI \
        PATH="${scratch}/bin:/usr/bin:/bin" "${env[@]}" \
        bash "${scratch}/clone/scripts/$1" "${@:2}" >"${scratch}/out" 2>&1 || status=$?
    echo "$status"
}

# expect_line CASE PATTERN: one call matches the extended regular expression.
expect_line() {
    grep -Eq -- "$2" "$calls" || fail "$1: no call matches '$2'; the calls were:$(printf '\n  %s' "$(cat "$calls")")"
}

build_call='^cmake --build [^ ]+'

# The build's jobs, one case a line: environment, then what follows
# "cmake --build DIR" (nothing for the build tool's default).
while IFS='|' read -r name env expected; do
    # shellcheck disable=SC2086
    status="$(run $env build.sh)"
    [ "$status" = 0 ] || fail "$name: build.sh ended with $status: $(cat "${scratch}/out")"
    expect_line "$name" "${build_call}${expected}\$"
done <<'CASES'
no limit leaves the build tool its default|X=1| --parallel
OMBRAFOT_JOBS limits the build|OMBRAFOT_JOBS=3| --parallel 3
CMAKE_BUILD_PARALLEL_LEVEL limits the build|CMAKE_BUILD_PARALLEL_LEVEL=5| --parallel 5
OMBRAFOT_JOBS wins over CMAKE_BUILD_PARALLEL_LEVEL|OMBRAFOT_JOBS=3 CMAKE_BUILD_PARALLEL_LEVEL=5| --parallel 3
CASES

# A limit that is not a whole number from 1 stops the script before it
# configures anything.
for bad in 0 four -2 "3 " 03; do
    status="$(run "OMBRAFOT_JOBS=${bad}" build.sh)"
    [ "$status" = 2 ] || fail "OMBRAFOT_JOBS='${bad}': build.sh ended with ${status}, not 2"
    [ ! -s "$calls" ] || fail "OMBRAFOT_JOBS='${bad}': build.sh still called $(head -1 "$calls")"
done
status="$(run CMAKE_BUILD_PARALLEL_LEVEL=many build.sh)"
[ "$status" = 2 ] || fail "CMAKE_BUILD_PARALLEL_LEVEL=many: build.sh ended with ${status}, not 2"

# The test command: the Linux build and its tests (the later stages left out).
status="$(run OMBRAFOT_JOBS=2 OMBRAFOT_SKIP_HARDENING=1 OMBRAFOT_SKIP_WINDOWS=1 OMBRAFOT_SKIP_WEB=1 test.sh)"
[ "$status" = 0 ] || fail "test.sh ended with $status: $(cat "${scratch}/out")"
expect_line "test.sh with OMBRAFOT_JOBS=2 builds" "${build_call} --parallel 2\$"
expect_line "test.sh with OMBRAFOT_JOBS=2 tests" '^ctest .*--parallel 2$'
status="$(run CMAKE_BUILD_PARALLEL_LEVEL=5 OMBRAFOT_SKIP_HARDENING=1 OMBRAFOT_SKIP_WINDOWS=1 OMBRAFOT_SKIP_WEB=1 test.sh)"
expect_line "test.sh with CMAKE_BUILD_PARALLEL_LEVEL=5 builds" "${build_call} --parallel 5\$"
expect_line "test.sh with CMAKE_BUILD_PARALLEL_LEVEL=5 leaves the tests one for each core" "^ctest .*--parallel $(nproc)\$"

# The hardening runs: both builds and both test runs.
status="$(run OMBRAFOT_JOBS=4 sanitize.sh)"
[ "$status" = 0 ] || fail "sanitize.sh ended with $status: $(cat "${scratch}/out")"
[ "$(grep -Ec "${build_call} --parallel 4\$" "$calls")" = 2 ] ||
    fail "sanitize.sh with OMBRAFOT_JOBS=4: not both builds limited:$(printf '\n  %s' "$(cat "$calls")")"
[ "$(grep -Ec '^ctest .*--parallel 4$' "$calls")" = 2 ] ||
    fail "sanitize.sh with OMBRAFOT_JOBS=4: not both test runs limited:$(printf '\n  %s' "$(cat "$calls")")"

finish "every job limit reached cmake and ctest"
