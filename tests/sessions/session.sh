# SPDX-License-Identifier: MIT
# Shared by the desktop-session tests: starts X servers, compositors and
# window managers of the test's own (unique displays and sockets, a private
# runtime folder), runs the program with the session probe, answers the
# probe's requests, and stops everything it started when the test ends,
# whatever the outcome. Every wait polls for a file, a socket or a window and
# gives up after $wait_limit seconds; once one has given up, every later wait
# looks once and no more, so that a test fails within seconds of its first
# missing window or picture instead of waiting again at every later step.
#   . session.sh BUILD_DIR
# shellcheck shell=bash

# As in check-session.sh: unset variables and failures inside pipelines are
# errors; a failed check is recorded by fail() instead of ending the test.
set -uo pipefail

build="$(cd "$1" && pwd)" || exit 1
picturecheck="${build}/tests/sessions/picturecheck"
program="${build}/app/winombrafot"
plugins="${build}/tests/sessions/plugins"
wait_limit="${OMBRAFOT_SESSION_WAIT:-30}"

work="$(mktemp -d)" || exit 1
# Made by the first wait that gives up (in this shell or in a subshell).
gave_up="${work}/gave-up"
runtime="${work}/runtime"
mkdir -m 0700 "$runtime" || exit 1
export XDG_RUNTIME_DIR="$runtime"
unset WAYLAND_DISPLAY DISPLAY QT_QPA_PLATFORM
started=()
sessions=0
status=0

stop_all() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${started[@]}"; do
        wait "$pid" 2>/dev/null
    done
    if [ "$status" -ne 0 ] && [ -n "${OMBRAFOT_SESSION_KEEP:-}" ]; then
        echo "kept: ${work}" >&2
        return
    fi
    if [ "$status" -ne 0 ]; then
        # The pictures and logs of a failed run stay in the build folder.
        local kept
        kept="${build}/Testing/session-failures/$(basename "$work")"
        mkdir -p "$kept"
        (cd "$work" && find . -maxdepth 2 \( -name '*.png' -o -name '*.log' -o -name stderr \) \
            -exec cp --parents {} "$kept" \;) 2>/dev/null
        echo "pictures and logs of this run: ${kept}" >&2
    fi
    rm -rf "$work"
}
trap 'stop_all' EXIT

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# Polls a condition (a command) every tenth of a second, for up to
# $wait_limit seconds, or once after an earlier wait has given up. False when
# the condition never held.
poll() {
    local limit="$wait_limit"
    [ -e "$gave_up" ] && limit=0
    local deadline=$((SECONDS + limit))
    until "$@"; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            touch "$gave_up"
            return 1
        fi
        sleep 0.1
    done
}

# What a failed wait adds to its message: how long it waited.
waited() {
    if [ -e "$gave_up" ] && [ "${1:-}" = after ]; then
        echo "looked once, after an earlier wait gave up"
    else
        echo "waited ${wait_limit} s"
    fi
}

wait_for() {
    local what="$1" after=""
    shift
    [ -e "$gave_up" ] && after=after
    poll "$@" || {
        fail "gave up waiting for ${what} ($(waited "$after"))"
        return 1
    }
}

# An X server on a display number of its own choosing: sets DISPLAY.
start_xvfb() {
    local size="$1"
    local fifo="${work}/xvfb-display"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fifo" 2>"${work}/xvfb.log" &
    started+=($!)
    local number
    read -r -t "$wait_limit" number <"$fifo" || {
        fail "Xvfb did not start"
        return 1
    }
    export DISPLAY=":${number}"
}

weston_ini() {
    cat >"${work}/weston.ini" <<'INI'
[core]
idle-time=0
[input-method]
path=
[shell]
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
INI
}

# weston, headless (pictures through its screenshooter) or inside the X
# server (input through xdotool): sets WAYLAND_DISPLAY.
start_weston() {
    local backend="$1" width="$2" height="$3"
    weston_ini
    local socket="ombrafot-weston-$$"
    weston --backend="${backend}-backend.so" --use-pixman --debug --width="$width" --height="$height" \
        --socket="$socket" --config="${work}/weston.ini" >"${work}/weston.log" 2>&1 &
    started+=($!)
    wait_for "weston's socket" test -S "${runtime}/${socket}" || return 1
    export WAYLAND_DISPLAY="$socket"
    if [ "$backend" = x11 ]; then
        park_pointer
    fi
}

# GNOME's compositor with a session bus of its own: nested in the X server
# as a Wayland compositor (sets WAYLAND_DISPLAY), or as the X server's
# window manager.
start_mutter() {
    local mode="$1" address
    address="$(dbus-daemon --session --fork --print-address=1 --print-pid=3 3>"${work}/dbus.pid")"
    started+=("$(cat "${work}/dbus.pid")")
    if [ "$mode" = x11 ]; then
        DBUS_SESSION_BUS_ADDRESS="$address" mutter --x11 --replace --sm-disable >"${work}/mutter.log" 2>&1 &
        started+=($!)
        wait_for_window_manager
        return
    fi
    local socket="ombrafot-mutter-$$"
    DBUS_SESSION_BUS_ADDRESS="$address" mutter --nested --wayland --no-x11 --wayland-display="$socket" \
        >"${work}/mutter.log" 2>&1 &
    started+=($!)
    wait_for "mutter's socket" test -S "${runtime}/${socket}" || return 1
    export WAYLAND_DISPLAY="$socket"
    park_pointer
}

# An X11 window manager announces itself on the root window.
wait_for_window_manager() {
    wait_for "the window manager" bash -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'"
}

start_openbox() {
    openbox --sm-disable >"${work}/openbox.log" 2>&1 &
    started+=($!)
    wait_for_window_manager
}

# Starts the program with the probe and these steps; its pid is $app.
# PLATFORM is passed as QT_QPA_PLATFORM, or left unset when empty. The
# probe gives up on a step after two thirds of the script's wait, so that a
# window that never comes ends the program with the probe's account of what
# it saw before the script gives up on the program.
start_program() {
    local platform="$1" steps="$2"
    session="${work}/session-$((++sessions))"
    mkdir -p "$session"
    (
        [ -n "$platform" ] && export QT_QPA_PLATFORM="$platform"
        export QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=ombrafotsession \
            OMBRAFOT_SESSION_DIR="$session" OMBRAFOT_SESSION_STEPS="$steps" \
            OMBRAFOT_SESSION_TIMEOUT="$(((wait_limit * 2 + 2) / 3))" QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96
        exec "$program" >"${session}/stdout" 2>"${session}/stderr"
    ) &
    app=$!
    started+=("$app")
}

program_running() { kill -0 "$app" 2>/dev/null; }

# Waits for the probe's request NAME, runs the rest of the line, then lets
# the probe go on.
serve() {
    local name="$1"
    shift
    wait_for "the program's request ${name}" bash -c \
        "[ -f '${session}/${name}.request' ] || ! kill -0 ${app} 2>/dev/null" || return 1
    if [ ! -f "${session}/${name}.request" ]; then
        fail "the program ended before ${name}"
        return 1
    fi
    "$@" || fail "${name}: $*"
    touch "${session}/${name}.done"
}

# Waits for the program to end; checks its exit code and that it wrote
# nothing to stderr. Prints the probe's log on failure.
finish_program() {
    local expected="$1" stopped=""
    if ! wait_for "the program to end" bash -c "! kill -0 ${app} 2>/dev/null"; then
        # Left running, it would hold the test until its own time limit.
        kill -KILL "$app" 2>/dev/null
        stopped=1
    fi
    local code=0
    wait "$app" || code=$?
    if [ -n "$stopped" ]; then
        fail "the program was still running: stopped"
    elif [ "$code" -ne "$expected" ]; then
        fail "the program ended with exit code ${code}, not ${expected}"
    fi
    if [ -s "${session}/stderr" ]; then
        fail "the program wrote to stderr:"
        cat "${session}/stderr" >&2
    fi
    if [ "$status" -ne 0 ]; then
        echo "--- probe log" >&2
        cat "${session}/probe.log" >&2 2>/dev/null
    fi
}

# The detail the probe logged for a step.
logged() {
    awk -F '\t' -v step="$1" '$1 == step && $2 == "ok" { print $3; found = 1 } END { exit !found }' \
        "${session}/probe.log"
}

# A picture of the compositor's whole output, OUT.png.
weston_shot() {
    local out="$1" folder="${work}/shots"
    mkdir -p "$folder"
    rm -f "${folder}"/wayland-screenshot-*.png
    (cd "$folder" && weston-screenshooter) >/dev/null 2>&1 || return 1
    mv "${folder}"/wayland-screenshot-*.png "$out"
}

x11_shot() { "$picturecheck" grab-x11 "$1"; }

# Where PART.png shows whole on the X screen, as "X Y": waits for it, as a
# compositor may still be fading a window in. When it never shows, the
# screen as last seen is kept (as not-seen-PART.png) with the run's pictures.
find_on_screen() {
    local part="$1" shot="${work}/find-shot.png" after=""
    [ -e "$gave_up" ] && after=after
    if poll seen_on_screen "$shot" "$part"; then
        return 0
    fi
    local kept
    kept="${work}/not-seen-$(basename "$part")"
    cp "$shot" "$kept" 2>/dev/null
    echo "never seen whole on screen ($(waited "$after")): ${part}; the screen as last seen: $(basename "$kept")" >&2
    return 1
}

seen_on_screen() {
    local place
    x11_shot "$1" && place="$("$picturecheck" find "$1" "$2")" && echo "$place"
}

# Nested compositors draw their own pointer, and leave it where the X
# pointer last was on their window. It is parked at (1, 1), on a window's
# frame at most, never on a client area that a picture is compared with, and
# the X pointer then leaves (for the X screen's last corner, outside the
# nested window), so that weston, which follows the X pointer only by its
# moves, sees it come in before the next click.
park_pointer() {
    local width height
    read -r width height < <(xdotool getdisplaygeometry)
    xdotool mousemove --sync 1 1 mousemove --sync $((width - 1)) $((height - 1))
}

# Clicks at (X, Y) of the X screen.
click_at() {
    xdotool mousemove --sync "$1" "$2" click 1 && park_pointer
}
