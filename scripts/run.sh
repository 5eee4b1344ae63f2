#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds, and starts Win Ombrafot with the
# arguments given.
#
# The program is a window, so without a display it stops before it installs
# or builds anything. A display is an X11 one that DISPLAY names and whose
# server is there (its socket, or its TCP port for a remote display), or a
# Wayland one whose socket WAYLAND_DISPLAY names. QT_QPA_PLATFORM narrows
# that to its platforms (xcb: X11, wayland: Wayland); with any other of Qt's
# platforms (offscreen, vnc, eglfs...) among them no display is needed, and
# none is looked for.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BUILD_DIR:-${root}/build}"

# An X server answers on a Unix socket for a local display (":0", "unix:0";
# Linux servers also bind an abstract one, listed in /proc/net/unix), and on
# TCP port 6000 plus the display number for a remote one ("host:10.0", as
# ssh forwards it).
x11_display() {
    local display="${DISPLAY:-}"
    [[ "$display" =~ ^([^:]*):([0-9]+)(\.[0-9]+)?$ ]] || return 1
    local host="${BASH_REMATCH[1]}" number="${BASH_REMATCH[2]}"
    if [ -z "$host" ] || [ "$host" = unix ]; then
        local socket="/tmp/.X11-unix/X${number}"
        [ -S "$socket" ] && return 0
        grep -qE " @${socket}\$" /proc/net/unix 2>/dev/null
    else
        # shellcheck disable=SC2016 # expanded by the inner bash
        timeout 3 bash -c 'exec 3<>"/dev/tcp/$1/$2"' _ "$host" "$((6000 + number))" 2>/dev/null
    fi
}

wayland_display() {
    local socket="${WAYLAND_DISPLAY:-}"
    [ -n "$socket" ] || return 1
    if [[ "$socket" != /* ]]; then
        [ -n "${XDG_RUNTIME_DIR:-}" ] || return 1
        socket="${XDG_RUNTIME_DIR}/${socket}"
    fi
    [ -S "$socket" ]
}

# QT_QPA_PLATFORM may list platforms for Qt to try in turn ("wayland;xcb"),
# each with options after a colon: one that can open here is enough.
platform_opens() {
    case "$1" in
    xcb*) x11_display ;;
    wayland*) wayland_display ;;
    *) return 0 ;;
    esac
}
platform="${QT_QPA_PLATFORM:-}"
missing=""
if [ -z "$platform" ]; then
    x11_display || wayland_display || missing="no X11 or Wayland display"
else
    missing="no display for QT_QPA_PLATFORM=${platform}"
    IFS=';' read -r -a platforms <<<"$platform"
    for one in "${platforms[@]}"; do
        if platform_opens "$one"; then
            missing=""
            break
        fi
    done
fi
if [ -n "$missing" ]; then
    echo "run.sh: Win Ombrafot opens a window, and there is ${missing} here (DISPLAY='${DISPLAY:-}', WAYLAND_DISPLAY='${WAYLAND_DISPLAY:-}'), so nothing was installed or built: run it again from a graphical session." >&2
    exit 1
fi

"${root}/scripts/install-deps.sh" run
"${root}/scripts/build.sh" -DOMBRAFOT_BUILD_UI=ON -DBUILD_TESTING=OFF -DOMBRAFOT_BUILD_BENCHMARKS=OFF
exec "${build}/app/winombrafot" "$@"
