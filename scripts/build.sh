#!/usr/bin/env bash
# Configures and builds the project in ./build (or $OMBRAFOT_BUILD_DIR).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"

generator=()
if command -v ninja >/dev/null 2>&1 && [ ! -f "${build}/Makefile" ]; then
    generator=(-G Ninja)
fi

werror=OFF
if [ -n "${CI:-}" ]; then
    werror=ON
fi

cmake -S "$root" -B "$build" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
    -DOMBRAFOT_WERROR="$werror" \
    "$@"
cmake --build "$build" --parallel
