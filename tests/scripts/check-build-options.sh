#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The build options run.sh and test.sh configure, with the real CMake: the
# build folder keeps whatever an earlier configure set, so test.sh must
# register the same tests whatever configured the folder before it (run.sh,
# which turns the tests and the benchmarks off, or a build.sh of one's own),
# and run.sh on a fresh folder must configure the program alone, looking for
# neither GoogleTest nor Google Benchmark. Only the configure is real: the
# stand-in cmake turns "cmake --build" into a note, and stand-ins for
# dpkg-query, ctest and the program write down how they were called.
#   check-build-options.sh SOURCE_DIR
set -uo pipefail

source_dir="$1"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

real_cmake="$(command -v cmake)"
real_ctest="$(command -v ctest)"
calls="${scratch}/calls"
mkdir -p "${scratch}/bin"
cat >"${scratch}/bin/cmake" <<EOF
#!/bin/sh
if [ "\$1" = --build ]; then
    echo "cmake \$*" >>"$calls"
    mkdir -p "\$2/app"
    printf '#!/bin/sh\necho "program \$*" >>"%s"\n' "$calls" >"\$2/app/winombrafot"
    chmod +x "\$2/app/winombrafot"
    exit 0
fi
exec "$real_cmake" "\$@"
EOF
printf '#!/bin/sh\necho "ctest $*" >>"%s"\n' "$calls" >"${scratch}/bin/ctest"
printf '#!/bin/sh\nprintf installed\n' >"${scratch}/bin/dpkg-query"
chmod +x "${scratch}/bin/"*

# script FOLDER NAME [ARG...]: scripts/NAME configuring FOLDER, the later
# stages of test.sh left out.
script() {
    local folder="$1" name="$2"
    shift 2
    : >"$calls"
    if ! env -u CI PATH="${scratch}/bin:${PATH}" OMBRAFOT_BUILD_DIR="$folder" QT_QPA_PLATFORM=offscreen \
        OMBRAFOT_SKIP_HARDENING=1 OMBRAFOT_SKIP_WINDOWS=1 OMBRAFOT_SKIP_WEB=1 \
        bash "${source_dir}/scripts/${name}" "$@" >"${scratch}/log" 2>&1; then
        tail -20 "${scratch}/log" >&2
        fail "${name} $* ended with an error in ${folder}"
    fi
}

# The tests a folder registers, one name a line.
tests_of() {
    "$real_ctest" --test-dir "$1" -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p' | sort
}

cached() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# What test.sh registers in a folder of its own.
script "${scratch}/fresh" test.sh
expected="$(tests_of "${scratch}/fresh")"
benchmarks="$("$real_ctest" --test-dir "${scratch}/fresh" -N -L benchmark | sed -n 's/^ *Test *#[0-9]*: //p')"
[ -n "$benchmarks" ] || fail "test.sh registers no benchmark's test"

# run.sh on a fresh folder: the program alone, nothing looked for that only
# the tests need.
run_folder="${scratch}/run"
script "$run_folder" run.sh
[ "$(cached "$run_folder" BUILD_TESTING)" = OFF ] || fail "run.sh configures the tests"
[ "$(cached "$run_folder" OMBRAFOT_BUILD_BENCHMARKS)" = OFF ] || fail "run.sh configures the benchmarks"
[ "$(cached "$run_folder" OMBRAFOT_BUILD_UI)" = ON ] || fail "run.sh does not configure the program"
for package in GTest benchmark; do
    [ -z "$(cached "$run_folder" "${package}_DIR")" ] || fail "run.sh looks for ${package}, which only the tests need"
done
[ -z "$(tests_of "$run_folder")" ] || fail "run.sh registers tests: $(tests_of "$run_folder" | head -3)"
grep -qx 'program ' "$calls" || fail "run.sh did not start the program: $(cat "$calls")"

# test.sh after whatever configured the folder before it. One case a line:
# its name, then the script and its arguments.
while IFS='|' read -r name before; do
    folder="${scratch}/case"
    rm -rf "$folder"
    # shellcheck disable=SC2086
    script "$folder" $before
    script "$folder" test.sh
    got="$(tests_of "$folder")"
    [ "$got" = "$expected" ] || fail "test.sh after ${name}: not the tests of a fresh folder:
$(diff <(echo "$expected") <(echo "$got") | grep '^[<>]')"
    grep -qE "^ctest --test-dir ${folder} " "$calls" || fail "test.sh after ${name} ran no tests in ${folder}"
done <<'CASES'
run.sh|run.sh
a build without the tests and the benchmarks|build.sh -DBUILD_TESTING=OFF -DOMBRAFOT_BUILD_BENCHMARKS=OFF
a build of the core alone|build.sh -DOMBRAFOT_BUILD_UI=OFF
the tests' former option off|build.sh -DOMBRAFOT_BUILD_TESTS=OFF
a build under the sanitizers|build.sh -DOMBRAFOT_SANITIZE=ON
CASES

finish "test.sh registers the same tests whatever configured the folder before; run.sh the program alone"
