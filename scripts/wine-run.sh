#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a Windows program of the cross-built tree under Wine; CTest uses it as
# the emulator of every test and of the test discovery at build time.
#
#   wine-run.sh QT_PREFIX WINE_DIR PROGRAM [ARGUMENTS...]
#
# QT_PREFIX is the Windows Qt the program links (its DLLs are found there and
# in the MinGW runtime's folders); WINE_DIR holds one Wine prefix per locale,
# C and it_IT: Wine keeps one user locale per prefix, so runs under both at
# once would flip each other's decimal separator. The locale is the one of
# LC_ALL, else LANG, as CTest sets them for the run.
#
# A prefix is made the first time under a lock, with the fonts a Windows
# system has (Wine's own MS Sans Serif, Tahoma and the rest, which Debian's
# Wine leaves outside the prefix), and keeps a persistent wineserver, started
# apart from the test's output so CTest never waits for it.
set -euo pipefail

qt="$1"
wine_dir="$2"
shift 2

case "${LC_ALL:-${LANG:-C}}" in
it_IT*) locale=it_IT ;;
*) locale=C ;;
esac

export WINEPREFIX="${wine_dir}/${locale}"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer on a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

runtime_dirs=()
for library in libstdc++-6.dll libwinpthread-1.dll; do
    found="$(x86_64-w64-mingw32-g++-posix -print-file-name="$library")"
    runtime_dirs+=("Z:$(dirname "$found")")
done
WINEPATH="Z:${qt}/bin;$(IFS=';' && echo "${runtime_dirs[*]}")"
export WINEPATH

if [ ! -f "${WINEPREFIX}/.ombrafot-ready" ]; then
    mkdir -p "$wine_dir"
    exec 8>"${WINEPREFIX}.lock"
    flock 8
    if [ ! -f "${WINEPREFIX}/.ombrafot-ready" ]; then
        wineboot --init </dev/null >/dev/null 2>&1 || true
        wineserver --wait
        cp /usr/share/wine/fonts/* "${WINEPREFIX}/drive_c/windows/Fonts/"
        touch "${WINEPREFIX}/.ombrafot-ready"
    fi
    exec 8>&-
fi
# Starts the persistent server, or finds it running and leaves at once.
wineserver --persistent </dev/null >/dev/null 2>&1 || true

# Wine passes WINEQT_* to the program as QT_* and drops QT_* itself.
for variable in ${!QT_@}; do
    export "WINE${variable}=${!variable}"
done

exec wine "$@"
