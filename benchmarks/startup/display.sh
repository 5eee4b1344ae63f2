#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A display of the benchmarks' own, for the start-up measures.
#
#   display.sh xcb|wayland|offscreen DIR   starts it, prints the variables
#                                          (export lines) that point Qt at it
#   display.sh stop DIR                    stops what DIR's start started
#
# xcb: an X server (Xvfb) on a free display number, 24-bit colour, 96 dpi.
# wayland: weston on its headless back end, drawing with pixman as a real
# compositor draws, no panel; it needs XDG_RUNTIME_DIR (a private folder,
# mode 0700) and puts its socket there. offscreen: no server at all.
# The servers' output goes to DIR/server.log.
set -euo pipefail

if [ $# -ne 2 ]; then
    echo "usage: $0 xcb|wayland|offscreen|stop DIR" >&2
    exit 2
fi
what="$1"
dir="$2"

# Waits up to 10 s for a file to exist and not be empty.
wait_for() {
    local file="$1" pid="$2"
    for ((i = 0; i < 1000; i++)); do
        if [ -s "$file" ] || [ -S "$file" ]; then
            return 0
        fi
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "the display server ended before it was ready; its output:" >&2
            cat "${dir}/server.log" >&2 || true
            return 1
        fi
        sleep 0.01
    done
    echo "the display server was not ready after 10 s" >&2
    return 1
}

case "$what" in
stop)
    if [ -f "${dir}/server.pid" ]; then
        pid="$(cat "${dir}/server.pid")"
        kill "$pid" 2>/dev/null || true
        # Until it has gone, so that its socket and lock are removed.
        for ((i = 0; i < 500; i++)); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.01
        done
        rm -f "${dir}/server.pid"
    fi
    ;;
xcb)
    mkdir -p "$dir"
    : >"${dir}/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"${dir}/display" >"${dir}/server.log" 2>&1 &
    echo $! >"${dir}/server.pid"
    wait_for "${dir}/display" "$!"
    echo "export QT_QPA_PLATFORM=xcb DISPLAY=:$(tr -d '[:space:]' <"${dir}/display")"
    echo "unset WAYLAND_DISPLAY"
    ;;
wayland)
    if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
        echo "weston needs XDG_RUNTIME_DIR" >&2
        exit 2
    fi
    mkdir -p "$dir"
    dir="$(cd "$dir" && pwd)"
    printf '[core]\nidle-time=0\n[input-method]\npath=\n[shell]\npanel-position=none\n' >"${dir}/weston.ini"
    socket="ombrafot-bench-$$-${RANDOM}"
    weston --backend=headless-backend.so --use-pixman --width=1280 --height=1024 --socket="$socket" \
        --config="${dir}/weston.ini" >"${dir}/server.log" 2>&1 &
    echo $! >"${dir}/server.pid"
    wait_for "${XDG_RUNTIME_DIR}/${socket}" "$!"
    echo "export QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=${socket}"
    echo "unset DISPLAY"
    ;;
offscreen)
    echo "export QT_QPA_PLATFORM=offscreen"
    echo "unset DISPLAY WAYLAND_DISPLAY"
    ;;
*)
    echo "usage: $0 xcb|wayland|offscreen|stop DIR" >&2
    exit 2
    ;;
esac
