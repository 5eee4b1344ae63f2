#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of the Windows program beside a bare Qt
# window cross-built the same way, under Wine.
#
#   startup-wine.sh [--runs N] [--tsv FILE] [--build WINDOWS_BUILD_DIR]
#
# Both programs (benchmarks/wine/CMakeLists.txt) are copied, stripped, into a
# copy of the installed program's folder, so that they load the very Qt
# libraries, windows platform and Vista style users get, through its qt.conf;
# then benchmarks/startup/startup.sh starts them alternately, N times each
# (default 15), on an X server of their own, in a Wine prefix of their own
# kept warm by a persistent wineserver. Every start goes through Wine's
# loader, as a start from the Start menu does.
#
# The Windows build is ./build-windows (or $OMBRAFOT_WINDOWS_BUILD_DIR, or
# --build); when it has no such programs yet, scripts/windows.sh --build-only
# makes it.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "${here}/../.." && pwd)"
build="${OMBRAFOT_WINDOWS_BUILD_DIR:-${root}/build-windows}"
runs=15
tsv=()
while [ $# -gt 0 ]; do
    case "$1" in
    --runs)
        runs="$2"
        shift 2
        ;;
    --tsv)
        tsv=(--tsv "$2")
        shift 2
        ;;
    --build)
        build="$2"
        shift 2
        ;;
    *)
        echo "usage: $0 [--runs N] [--tsv FILE] [--build WINDOWS_BUILD_DIR]" >&2
        exit 2
        ;;
    esac
done

programs=(ombrafot_bench_barewindow ombrafot_bench_winombrafot)
built() {
    for program in "${programs[@]}"; do
        [ -f "${build}/${program}.exe" ] || return 1
    done
}
if ! built; then
    echo "startup-wine.sh: building the Windows programs in ${build}" >&2
    mkdir -p "$build"
    OMBRAFOT_WINDOWS_BUILD_DIR="$build" "${root}/scripts/windows.sh" --build-only >"${build}/bench-build.log" 2>&1 || {
        tail -n 40 "${build}/bench-build.log" >&2
        exit 1
    }
    built || { echo "startup-wine.sh: ${build} has no start-up benchmark programs" >&2; exit 1; }
fi

work="$(mktemp -d)"
export WINEPREFIX="${work}/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset WINEPATH
cleanup() {
    [ -d "$WINEPREFIX" ] && wineserver --kill >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "${work}/app" --strip >"${work}/install.log" 2>&1 || {
    cat "${work}/install.log" >&2
    exit 1
}
for program in "${programs[@]}"; do
    x86_64-w64-mingw32-strip --strip-unneeded -o "${work}/app/${program}.exe" "${build}/${program}.exe"
    # The prefix is made by the first start, on the X server startup.sh
    # starts (Wine's desktop process keeps the display it was made on), in
    # the unmeasured start that comes first. The server stays up between
    # runs, as it does on a desktop where Wine programs are used.
    cat >"${work}/${program}" <<WRAPPER
#!/bin/sh
if [ ! -f "\${WINEPREFIX}/.ready" ]; then
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver --persistent </dev/null >/dev/null 2>&1
    touch "\${WINEPREFIX}/.ready"
fi
exec wine '${work}/app/${program}.exe'
WRAPPER
    chmod +x "${work}/${program}"
done

"${root}/benchmarks/startup/startup.sh" --runs "$runs" "${tsv[@]}" --platform xcb \
    "${work}/ombrafot_bench_barewindow" "${work}/ombrafot_bench_winombrafot"
