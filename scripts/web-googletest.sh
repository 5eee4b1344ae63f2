#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds GoogleTest for WebAssembly from Debian's sources (/usr/src/googletest,
# from libgtest-dev) with Emscripten, once, into the folder given:
#
#   web-googletest.sh <folder>
#
# prints the GTest_DIR to configure the core tests with on its last line. A
# folder that already holds the installed package is reused as it is.
# OMBRAFOT_JOBS: parallel jobs (default: every core).
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <folder>" >&2
    exit 2
fi
mkdir -p "$1"
folder="$(cd "$1" && pwd)"
jobs="${OMBRAFOT_JOBS:-$(nproc)}"
gtest_dir="${folder}/install/lib/cmake/GTest"
log="${folder}/googletest.log"

# emcc runs its own scripts under node, which looks for Debian's node modules
# (acorn) only where NODE_PATH says when node is not Debian's own.
export NODE_PATH="${NODE_PATH:+${NODE_PATH}:}/usr/share/nodejs"

if [ ! -f "${gtest_dir}/GTestConfig.cmake" ]; then
    echo "web-googletest.sh: building GoogleTest for WebAssembly" >&2
    rm -rf "${folder}/build" "${folder}/install"
    # No threads: the core tests run in a single-threaded wasm module.
    { emcmake cmake -S /usr/src/googletest -B "${folder}/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="${folder}/install" \
        -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON &&
        cmake --build "${folder}/build" --parallel "$jobs" &&
        cmake --install "${folder}/build"; } >"$log" 2>&1 ||
        { cat "$log" >&2; exit 1; }
fi
echo "$gtest_dir"
