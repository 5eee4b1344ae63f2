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
# A prefix is made the first time, with the fonts a Windows system has
# (Wine's own MS Sans Serif, Tahoma and the rest, which Debian's Wine leaves
# outside the prefix). It keeps a persistent wineserver, and the services Wine
# starts with the first program of a server (services.exe, winedevice.exe,
# rpcss.exe and the rest) are started here, by a program of their own with
# its output in WINE_DIR/LOCALE.services.log: they inherit the output of the
# program that starts them and outlive it, and CTest waits for a test's
# output to close. Both happen under the prefix's lock, so that no program
# meets a prefix or a server half made.
#
# Wine's error messages (WINEDEBUG=-all,err+all unless WINEDEBUG is set) go
# to the program's standard error; when the program fails, a last line says
# with what status and after how long, so that a test that fails at once
# still says why.
set -euo pipefail

qt="$1"
wine_dir="$2"
shift 2

case "${LC_ALL:-${LANG:-C}}" in
it_IT*) locale=it_IT ;;
*) locale=C ;;
esac

export WINEPREFIX="${wine_dir}/${locale}"
export WINEDEBUG="${WINEDEBUG--all,err+all}"
# No Mono or Gecko installer on a new prefix.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"

runtime_dirs=()
for library in libstdc++-6.dll libwinpthread-1.dll; do
    found="$(x86_64-w64-mingw32-g++-posix -print-file-name="$library")"
    runtime_dirs+=("Z:$(dirname "$found")")
done
WINEPATH="Z:${qt}/bin;$(IFS=';' && echo "${runtime_dirs[*]}")"
export WINEPATH

say() { echo "wine-run.sh: $*" >&2; }

# Debian's Wine has no preloader: its loader, linked at 0x7d000000, starts
# its heap where the kernel's randomisation puts it, anywhere in the next
# GiB, sometimes over 0x7ffe0000, where Wine must map the shared user data.
# The program then ends at once ("failed to map the shared user data:
# c0000018", status 1), once in 18000 runs here. Without the randomisation
# the heap follows the loader (0x7d005000).
norandom=(setarch "$(uname -m)" --addr-no-randomize)
# A container may refuse the personality change (Docker's default seccomp
# profile allows only a few personalities): Wine then runs as before, with
# the rare failure it can have, rather than not at all.
# Said once, as the prefix is made.
randomised=""
if ! "${norandom[@]}" true 2>/dev/null; then
    randomised="this system refuses to turn off address randomisation (setarch); Wine runs with it"
    norandom=()
fi

# The lock is taken on descriptor 8, which nothing started here may keep: a
# wineserver or a service holding it would hold the lock for good.
mkdir -p "$wine_dir"
exec 8>"${WINEPREFIX}.lock"
flock 8
if [ ! -f "${WINEPREFIX}/.ombrafot-ready" ]; then
    if [ -n "$randomised" ]; then
        say "$randomised"
    fi
    if ! "${norandom[@]}" wineboot --init </dev/null >"${WINEPREFIX}.wineboot.log" 2>&1 8>&-; then
        say "wineboot --init failed in ${WINEPREFIX}:"
        cat "${WINEPREFIX}.wineboot.log" >&2
        exit 1
    fi
    wineserver --wait 8>&-
    cp /usr/share/wine/fonts/* "${WINEPREFIX}/drive_c/windows/Fonts/"
    touch "${WINEPREFIX}/.ombrafot-ready"
fi
# Status 0: a new server was started, 2: one runs already.
if wineserver --persistent </dev/null >/dev/null 2>&1 8>&-; then
    if ! "${norandom[@]}" wine cmd /c exit </dev/null >"${WINEPREFIX}.services.log" 2>&1 8>&-; then
        say "Wine's services did not start in ${WINEPREFIX}:"
        cat "${WINEPREFIX}.services.log" >&2
        exit 1
    fi
fi
exec 8>&-

# Wine passes WINEQT_* to the program as QT_* and drops QT_* itself.
for variable in ${!QT_@}; do
    export "WINE${variable}=${!variable}"
done

start="$(date +%s.%N)"
status=0
"${norandom[@]}" wine "$@" || status=$?
if [ "$status" -ne 0 ]; then
    seconds="$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.2f", b - a }')"
    case "$status" in
    131) how=" (SIGQUIT: Wine ends a prefix's programs so when its wineserver stops)" ;;
    137) how=" (SIGKILL)" ;;
    *) how="" ;;
    esac
    say "$(basename "$1") ended with status ${status} after ${seconds} s in ${WINEPREFIX}${how}"
fi
exit "$status"
