#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Configures and builds the project in ./build (or $OMBRAFOT_BUILD_DIR).
#
# The build's parallel jobs: OMBRAFOT_JOBS, else CMake's own
# CMAKE_BUILD_PARALLEL_LEVEL, else the build tool's default (Ninja's: the
# cores plus two). The number is passed on explicitly, since a bare
# "cmake --build --parallel" ignores CMAKE_BUILD_PARALLEL_LEVEL.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "${build}/Makefile" ]; then
    generator=(-G Ninja)
fi

jobs="${OMBRAFOT_JOBS:-${CMAKE_BUILD_PARALLEL_LEVEL:-}}"
case "$jobs" in
'') parallel=(--parallel) ;;
*[!0-9]* | 0*)
    echo "build.sh: the number of jobs (OMBRAFOT_JOBS or CMAKE_BUILD_PARALLEL_LEVEL) must be a whole number from 1, not '${jobs}'" >&2
    exit 2
    ;;
*) parallel=(--parallel "$jobs") ;;
esac

werror=OFF
if [ -n "${CI:-}" ]; then
    werror=ON
fi

cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
    -DOMBRAFOT_WERROR="$werror" \
    "$@"
cmake --build "$build" "${parallel[@]}"
