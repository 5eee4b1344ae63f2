#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the program for web browsers on this Debian machine, tests it, and
# writes it as a static site:
#
#   1. installs what is missing (scripts/packages-web.txt) and, when apt
#      knows no source packages yet, a deb-src entry copied from the
#      machine's own Debian entries (scripts/debian-sources.sh);
#   2. builds Qt for WebAssembly once into a cache outside the clone
#      (scripts/web-qt.sh), reused while its version and options hold, and
#      GoogleTest for WebAssembly (scripts/web-googletest.sh);
#   3. builds the program, its site (web/) and the tests with Emscripten in
#      ./build-web;
#   4. runs the tests: the core's under node, the page's in headless
#      Chromium (tests/web);
#   5. prints the .wasm's sizes, raw and compressed as hosts send it.
#
# The last line printed is the site's folder: copy it to any static web host.
#
#   web.sh                 all of the above
#   web.sh --build-only    steps 1 to 3, nothing on standard output
#   web.sh --serve         steps 1 to 3, then serves the site on 127.0.0.1
#                          (a port the system chooses) until stopped; its
#                          last lines are the folder and the address
#
# OMBRAFOT_WEB_BUILD_DIR: the build folder (default ./build-web);
# OMBRAFOT_JOBS: parallel jobs (default: every core); CI=true turns
# warnings into errors as in the other builds.
set -euo pipefail

mode=""
case "${1:-}" in
'') ;;
--build-only | --serve) mode="$1" ;;
*)
    echo "usage: $0 [--build-only | --serve]" >&2
    exit 2
    ;;
esac
if [ $# -gt 1 ]; then
    echo "usage: $0 [--build-only | --serve]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_WEB_BUILD_DIR:-${root}/build-web}"
jobs="${OMBRAFOT_JOBS:-$(nproc)}"
start=$SECONDS

say() { echo "web.sh: $*" >&2; }

# --- 1. Packages and Debian's sources ------------------------------------------

"${root}/scripts/install-deps.sh" run web

# Debian's source packages: Qt for WebAssembly is built from qt6-base's.
. "${root}/scripts/debian-sources.sh"
ensure_debian_sources web.sh

# --- 2. Qt and GoogleTest for WebAssembly ---------------------------------------

qt="$("${root}/scripts/web-qt.sh")"
say "Qt for WebAssembly: ${qt}"
# Qt's CMake packages read Emscripten's version through EMSDK; emcc needs
# Debian's acorn, which a Node.js not from Debian finds only through
# NODE_PATH.
EMSDK="$("${root}/scripts/web-qt.sh" --emsdk)"
export EMSDK
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:${NODE_PATH}}"

mkdir -p "$build"
gtest="$("${root}/scripts/web-googletest.sh" "${build}/googletest" | tail -n1)"

# --- 3. The program, its site and its tests ----------------------------------------

werror=OFF
if [ -n "${CI:-}" ]; then
    werror=ON
fi
# CMake keeps the toolchain of a folder's first configure: a folder made
# with another Qt (its options or version changed) is configured anew.
qt_toolchain="${qt}/lib/cmake/Qt6/qt.toolchain.cmake"
configured_toolchain="$(sed -n 's/^CMAKE_TOOLCHAIN_FILE:[A-Z]*=//p' "${build}/CMakeCache.txt" 2>/dev/null || true)"
if [ -n "$configured_toolchain" ] && [ "$configured_toolchain" != "$qt_toolchain" ]; then
    say "${build} was configured with ${configured_toolchain%/lib/cmake/*}: configuring it anew"
    rm -rf "${build}/CMakeCache.txt" "${build}/CMakeFiles"
fi
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$qt_toolchain" \
    -DQT_CHAINLOAD_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DGTest_DIR="$gtest" \
    -DCMAKE_BUILD_TYPE=Release \
    -DOMBRAFOT_WERROR="$werror" \
    -DBUILD_TESTING=ON \
    -DOMBRAFOT_BUILD_BENCHMARKS=OFF >&2
cmake --build "$build" --parallel "$jobs" >&2
site="$(sed -n 's/^OMBRAFOT_SITE_DIR:PATH=//p' "${build}/CMakeCache.txt")"
[ -f "${site}/index.html" ] || { say "the build wrote no site in ${site}"; exit 1; }
say "built in $((SECONDS - start)) s"

case "$mode" in
--build-only)
    exit 0
    ;;
--serve)
    echo "$site"
    # Its first line is the address; it serves until stopped (Ctrl+C).
    exec python3 "${root}/scripts/web-serve.py" "$site"
    ;;
esac

# --- 4. The tests -----------------------------------------------------------------

status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" >&2 || status=$?

# --- 5. What the site weighs -------------------------------------------------------

wasm="${site}/winombrafot.wasm"
raw="$(stat -c %s "$wasm")"
gzipped="$(gzip -9 -c "$wasm" | wc -c)"
brotlied="$(brotli -q 11 -c "$wasm" | wc -c)"
printf 'wasm %s\nwasm.gz %s\nwasm.br %s\n' "$raw" "$gzipped" "$brotlied" >"${build}/site-sizes.txt"
say "winombrafot.wasm: ${raw} bytes, ${gzipped} with gzip -9, ${brotlied} with brotli -q 11"

if [ "$status" -ne 0 ]; then
    say "some tests failed (see above); the site was written all the same"
fi
say "done in $((SECONDS - start)) s"
echo "$site"
exit "$status"
