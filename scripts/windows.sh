#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the Windows program on this Debian machine and tests it under Wine:
#
#   1. installs what is missing (scripts/packages-windows.txt) and, when apt
#      knows no source packages yet, a deb-src entry copied from the
#      machine's own Debian entries;
#   2. builds Qt for Windows once into a cache outside the clone
#      (scripts/windows-qt.sh), reused while its version and options hold;
#   3. cross-builds the program and its tests with MinGW-w64
#      (cmake/mingw-w64-x86_64.cmake) in ./build-windows;
#   4. runs the tests under Wine, under the C and the Italian locale, each in
#      a Wine prefix of its own, the window tests also on the real windows
#      platform on a virtual X server with a window manager;
#   5. makes the ZIP and the installer (an MSI, built with wixl) with CPack.
#
# The last two lines printed are the ZIP's path and the MSI's. Both are made
# even when tests fail, and the exit status is then CTest's.
#
# With --build-only it stops after step 3 (benchmarks/wine/startup-wine.sh
# uses that), with nothing on standard output.
#
# OMBRAFOT_WINDOWS_BUILD_DIR: the build folder (default ./build-windows);
# OMBRAFOT_JOBS: parallel jobs (default: every core); CI=true turns
# warnings into errors as in the Linux build.
set -euo pipefail

build_only=""
if [ "${1:-}" = "--build-only" ]; then
    build_only=1
elif [ $# -gt 0 ]; then
    echo "usage: $0 [--build-only]" >&2
    exit 2
fi

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_WINDOWS_BUILD_DIR:-${root}/build-windows}"
jobs="${OMBRAFOT_JOBS:-$(nproc)}"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
start=$SECONDS

say() { echo "windows.sh: $*" >&2; }

# --- 1. Packages and Debian's sources ------------------------------------------

"${root}/scripts/install-deps.sh" run windows

# Debian's source packages: Qt for Windows is built from qt6-base's.
. "${root}/scripts/debian-sources.sh"
ensure_debian_sources windows.sh

# --- 2. Qt for Windows ------------------------------------------------------------

qt="$("${root}/scripts/windows-qt.sh")"
say "Qt for Windows: ${qt}"

# GoogleTest for the core tests, from Debian's sources, with the same compiler.
mkdir -p "$build"
gtest="${build}/googletest"
if [ ! -f "${gtest}/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    say "building GoogleTest for Windows"
    rm -rf "${gtest}"
    cmake -S /usr/src/googletest -B "${gtest}/build" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="${gtest}/install" -DBUILD_GMOCK=OFF >"${build}/googletest.log" 2>&1 ||
        { cat "${build}/googletest.log" >&2; exit 1; }
    cmake --build "${gtest}/build" --parallel "$jobs" >>"${build}/googletest.log" 2>&1 &&
        cmake --install "${gtest}/build" >>"${build}/googletest.log" 2>&1 ||
        { cat "${build}/googletest.log" >&2; exit 1; }
fi

# --- A desktop for the windows platform, and Wine's prefixes ---------------------

wine_dir="${build}/wine"
emulator="${root}/scripts/wine-run.sh;${qt};${wine_dir}"
desktop_pids=()
stop_desktop() {
    for prefix in "${wine_dir}/C" "${wine_dir}/it_IT"; do
        [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver --kill >/dev/null 2>&1 || true
    done
    for pid in "${desktop_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_desktop EXIT

display_file="${build}/xvfb-display"
rm -f "$display_file"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >"${build}/xvfb.log" 2>&1 &
desktop_pids+=($!)
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
[ -s "$display_file" ] || { say "Xvfb did not start"; cat "${build}/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$display_file")"
openbox >"${build}/openbox.log" 2>&1 &
desktop_pids+=($!)
say "virtual desktop on ${DISPLAY}"

# The first start of a prefix takes seconds; warm both before anything is run.
# (LANG alone picks the prefix: this machine may have no it_IT locale for
# LC_ALL, which the tests bring along themselves.)
for locale in C.UTF-8 it_IT.UTF-8; do
    env -u LC_ALL LANG="$locale" "${root}/scripts/wine-run.sh" "$qt" "$wine_dir" cmd /c exit
done
say "Wine prefixes ready in ${wine_dir} ($((SECONDS - start)) s)"

# --- 3. The program and its tests, cross-built -------------------------------------

werror=OFF
if [ -n "${CI:-}" ]; then
    werror=ON
fi
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DOMBRAFOT_WINDOWS_QT_PREFIX="$qt" \
    -DGTest_DIR="${gtest}/install/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$emulator" \
    -DCMAKE_BUILD_TYPE=Release \
    -DOMBRAFOT_WERROR="$werror" \
    -DBUILD_TESTING=ON \
    -DOMBRAFOT_BUILD_BENCHMARKS=OFF >&2
cmake --build "$build" --parallel "$jobs" >&2
say "built in $((SECONDS - start)) s"
if [ -n "$build_only" ]; then
    exit 0
fi

# --- 4. The tests under Wine -----------------------------------------------------------

status=0
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" >&2 || status=$?

# --- 5. The ZIP and the installer -------------------------------------------------------

# Both from the same install rules: cpack stages them once for each package.
(cd "$build" && cpack -G "ZIP;External" >"${build}/cpack.log" 2>&1) || { cat "${build}/cpack.log" >&2; exit 1; }
made() { sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p' "${build}/cpack.log" | { grep "\.$1\$" || true; } | tail -n1; }
zip="$(made zip)"
msi="$(made msi)"
for package in "$zip" "$msi"; do
    [ -n "$package" ] && [ -f "$package" ] || { say "CPack made no ZIP or no MSI"; cat "${build}/cpack.log" >&2; exit 1; }
done
if [ "$status" -ne 0 ]; then
    say "some tests failed under Wine (see above); the ZIP and the MSI were made all the same"
fi
say "done in $((SECONDS - start)) s"
echo "$zip"
echo "$msi"
exit "$status"
