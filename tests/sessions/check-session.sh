#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One scenario of the program under a real desktop; see session.sh.
#   check-session.sh BUILD_DIR SCENARIO
# Scenarios:
#   weston-picture  which platform the program takes when both are there;
#                   the client area under weston (headless) pixel for pixel
#                   as under X11
#   weston-states   fullscreen and back, then maximize, of both windows and
#                   of the exit box (as Qt's title bar asks), under weston:
#                   the program lives on and every control is repainted
#   weston-exitbox  the exit box with the multi-filter window shown, a click
#   mutter-exitbox  on that window, then on the box's OK: the box stays on
#   openbox-exitbox top and ends the program (weston and mutter nested in an
#   mutter-x11-exitbox  X server; openbox and mutter as X11 window managers)
#   mutter-maximize maximize and fullscreen under mutter
#   weston-shortcuts  weston's maximize and fullscreen shortcuts
#   weston-focus    focus moving between the two windows, the multi-filter
#   mutter-focus    window minimized and shown again by its button
#   weston-teardown the program ends on Wayland when Qt's teardown of the
#                   connection would wait forever
# No errexit (-e), on purpose: a scenario goes on after a failed check, so
# that one run reports every difference and keeps every picture. A check
# records its failure with fail(), which sets $status, the script's exit
# code; a step whose failure leaves nothing to check returns at once
# (|| return), and the servers are stopped on every way out (session.sh).
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "${here}/session.sh" "$1"
scenario="$2"

# The main window's client area, 539 x 459, lies at (3, 30) of an output of
# exactly the window's size with Qt's title bar (545 x 492).
main_w=539
main_h=459

weston_picture() {
    start_xvfb 1024x768 || return
    start_weston headless 545 492 || return
    # Both platforms are there and none is asked for: the program takes X11.
    start_program "" "shown frames:main screengrab:main:x11 quit"
    finish_program 0
    [ "$(logged shown)" = "platform=xcb size=${main_w}x${main_h}" ] ||
        fail "with X11 and Wayland both there, the program did not start on X11: $(logged shown)"
    local x11="${session}/x11.png"
    # The program as users start it (its own start-up, fonts read ahead
    # included) draws the window as it is rendered alone (golden/main.png,
    # made by tests/ui/screenshot, as the README's picture is); all but the
    # ISO box (280, 72, 65 x 33), which has the focus there and not here,
    # where no window manager activates the window.
    [ -f "$x11" ] || return
    local golden="${here}/golden/main.png" rect
    for rect in "0 0 ${main_w} 72" "0 105 ${main_w} $((main_h - 105))" "0 72 280 33" "345 72 $((main_w - 345)) 33"; do
        # shellcheck disable=SC2086
        set -- $rect
        "$picturecheck" same "$x11" "$1" "$2" "$golden" "$1" "$2" "$3" "$4" ||
            fail "the program started on X11 differs from golden/main.png in ${3} x ${4} at (${1}, ${2})"
    done

    # Asked for, it starts on Wayland, and looks the same there.
    start_program wayland "shown frames:main request:shot quit"
    serve shot weston_shot "${work}/wayland.png"
    finish_program 0
    [ "$(logged shown)" = "platform=wayland size=${main_w}x${main_h}" ] ||
        fail "asked for Wayland, the program started otherwise: $(logged shown)"
    [ -f "$x11" ] && [ -f "${work}/wayland.png" ] || return
    "$picturecheck" same "${work}/wayland.png" 3 30 "$x11" 0 0 "$main_w" "$main_h" ||
        fail "the client area under weston differs from the one under X11"
}

weston_states() {
    start_weston headless 1024 768 || return
    local steps="shown frames:main request:before"
    steps+=" set:main:fullscreen seen:main:fullscreen frames:main set:main:normal settle:main frames:main request:fullscreen"
    steps+=" set:main:maximized seen:main:maximized frames:main set:main:normal settle:main frames:main request:maximized"
    steps+=" open-filters frames:filters"
    steps+=" set:filters:fullscreen seen:filters:fullscreen frames:filters set:filters:normal settle:filters"
    steps+=" set:filters:maximized seen:filters:maximized set:filters:normal settle:filters frames:filters"
    steps+=" grab:filters:filters request:filters-after"
    steps+=" exit set:box:maximized seen:box:maximized set:box:normal settle:box frames:box cancel quit"
    start_program wayland "$steps"
    serve before weston_shot "${work}/before.png"
    serve fullscreen weston_shot "${work}/fullscreen.png"
    serve maximized weston_shot "${work}/maximized.png"
    serve filters-after weston_shot "${work}/filters-after.png"
    finish_program 0
    local after
    for after in fullscreen maximized; do
        [ -f "${work}/${after}.png" ] || continue
        "$picturecheck" same "${work}/before.png" 0 0 "${work}/${after}.png" 0 0 1024 768 ||
            fail "the main window is not painted as before after ${after} and back"
    done
    # The multi-filter window, on top since it changed state, shows whole on
    # the screen as the program paints it.
    if [ -f "${work}/filters-after.png" ]; then
        "$picturecheck" find "${work}/filters-after.png" "${session}/filters.png" >/dev/null ||
            fail "the multi-filter window is not painted as it should be after fullscreen and maximize"
    fi
}

# The box shown over the multi-filter window; the user clicks that window
# (where the box leaves it free), then the box's OK, which ends the program.
exit_box() {
    local platform="$1"
    start_program "$platform" "shown open-filters frames:filters grab:filters:filters exit frames:box grab:box:box request:click wait-end"
    serve click click_filters_then_ok
    finish_program 0
}

click_filters_then_ok() {
    local box_at foot_at ok
    box_at="$(find_on_screen "${session}/box.png")" || return 1
    ok="$(logged exit | sed -n 's/.*ok=\([0-9]*\),\([0-9]*\).*/\1 \2/p')"
    # A strip of the multi-filter window's foot, which the box does not cover.
    "$picturecheck" crop "${session}/filters.png" 0 400 627 40 "${work}/filters-foot.png" || return 1
    foot_at="$(find_on_screen "${work}/filters-foot.png")" || return 1
    read -r fx fy <<<"$foot_at"
    read -r bx by <<<"$box_at"
    read -r ox oy <<<"$ok"
    click_at $((fx + 600)) $((fy + 20)) || return 1
    click_at $((bx + ox)) $((by + oy))
}

# Focus moving between the two windows, then the multi-filter window
# minimized and brought back by "Se hai più filtri.....". Weston gives the
# keyboard to a window's newest child (the multi-filter window) even when
# the user clicks the main window; only under mutter does the main window
# become active.
focus_and_minimize() {
    local compositor="$1" main_active=""
    [ "$compositor" = mutter ] && main_active="active:main"
    start_program wayland "shown open-filters frames:filters grab:main:main grab:filters:filters active:filters
        request:click-main ${main_active} frames:main grab:main:main-after request:main-shown
        request:click-filters active:filters set:filters:minimized request:gone open-filters frames:filters
        request:back quit"
    serve click-main click_main
    serve main-shown main_repainted
    serve click-filters click_filters
    serve gone filters_gone
    serve back find_on_screen "${work}/filters-foot-left.png" >/dev/null
    finish_program 0
}

# The multi-filter window may cover most of the main window: a strip along
# one of its edges that shows whole is clicked. Looked for until one shows,
# as the compositor may still be fading the windows in (mutter, under load).
click_main() {
    local shot="${work}/main-shot.png" strip place
    "$picturecheck" crop "${session}/filters.png" 0 400 627 40 "${work}/filters-foot.png" || return 1
    # Its left part, away from where it is clicked.
    "$picturecheck" crop "${session}/filters.png" 0 400 560 40 "${work}/filters-foot-left.png" || return 1
    local strips=("0 0 539 40" "0 419 539 40" "499 0 40 459" "0 0 40 459") i
    for i in "${!strips[@]}"; do
        # shellcheck disable=SC2086
        "$picturecheck" crop "${session}/main.png" ${strips[$i]} "${work}/main-strip-${i}.png" || return 1
    done
    if ! poll main_edge_shown "$shot" "${#strips[@]}"; then
        cp "$shot" "${work}/not-seen-main-edges.png" 2>/dev/null
        echo "no edge of the main window shows whole; the screen as last seen: not-seen-main-edges.png" >&2
        return 1
    fi
    read -r sx sy sw sh <<<"${strips[$i]}"
    read -r px py <<<"$place"
    click_at $((px + sw / 4)) $((py + sh / 4))
}

# Sets i to the first of the N strips that shows whole on the screen, and
# place to where; false when none does.
main_edge_shown() {
    local shot="$1" count="$2"
    x11_shot "$shot" || return 1
    for ((i = 0; i < count; i++)); do
        place="$("$picturecheck" find "$shot" "${work}/main-strip-${i}.png")" && return 0
    done
    return 1
}

# The screen shows the clicked strip as the program paints it now: its half
# away from the click, where the nested compositor leaves its pointer.
main_repainted() {
    local part="${sx} $((sy + sh / 2)) ${sw} $((sh / 2))"
    [ "$sw" -gt "$sh" ] && part="$((sx + sw / 2)) ${sy} $((sw / 2)) ${sh}"
    # shellcheck disable=SC2086
    "$picturecheck" crop "${session}/main-after.png" $part "${work}/main-strip-after.png" &&
        find_on_screen "${work}/main-strip-after.png" >/dev/null
}

click_filters() {
    local place
    place="$(find_on_screen "${work}/filters-foot.png")" || return 1
    read -r fx fy <<<"$place"
    click_at $((fx + 600)) $((fy + 20))
}

filters_gone() {
    poll filters_not_on_screen && return 0
    echo "the minimized multi-filter window is still on screen, as gone.png shows" >&2
    return 1
}

filters_not_on_screen() {
    x11_shot "${work}/gone.png" &&
        ! "$picturecheck" find "${work}/gone.png" "${work}/filters-foot-left.png" >/dev/null
}

# The program ends when its window closes, even with a read of the Wayland
# connection left prepared and Qt's reader threads waiting for it, the state
# in which Qt's own teardown of the connection never returns.
weston_teardown() {
    start_weston headless 1024 768 || return
    start_program wayland "shown frames:main stuck-reader quit"
    finish_program 0
    [ "$(logged stuck-reader)" = "readers=2" ] ||
        fail "the probe did not see Qt's two Wayland readers wait: $(logged stuck-reader)"
}

# weston's own shortcuts, typed on its window: maximize, then fullscreen.
# Each time the main window comes back whole and as it was painted.
weston_shortcuts() {
    start_program wayland "shown frames:main active:main grab:main:main request:maximize seen:main:maximized
        settle:main frames:main request:after-maximize request:fullscreen seen:main:fullscreen settle:main
        frames:main request:after-fullscreen quit"
    serve maximize shortcut super+shift+m
    serve after-maximize find_on_screen "${session}/main.png"
    serve fullscreen shortcut super+shift+f
    serve after-fullscreen find_on_screen "${session}/main.png"
    finish_program 0
}

# Keys go to weston's window (1024 x 768 at the X screen's corner) while the
# pointer lies on it: on the wider side left free by the main window, so
# that weston's pointer never covers the window in a picture.
shortcut() {
    local place x
    place="$(find_on_screen "${session}/main.png")" || return 1
    read -r mx my <<<"$place"
    x=$(((mx + main_w + 1024) / 2))
    [ "$mx" -gt $((1024 - mx - main_w)) ] && x=$((mx / 2))
    xdotool mousemove --sync "$x" 384 key "$1" && park_pointer
}

case "$scenario" in
weston-picture) weston_picture ;;
weston-states) weston_states ;;
weston-teardown) weston_teardown ;;
weston-exitbox)
    start_xvfb 1280x1024 && start_weston x11 1024 768 && exit_box wayland
    ;;
mutter-exitbox)
    start_xvfb 1280x1024 && start_mutter nested && exit_box wayland
    ;;
openbox-exitbox)
    start_xvfb 1280x1024 && start_openbox && exit_box xcb
    ;;
mutter-x11-exitbox)
    start_xvfb 1280x1024 && start_mutter x11 && exit_box xcb
    ;;
weston-shortcuts)
    start_xvfb 1280x1024 && start_weston x11 1024 768 && weston_shortcuts >/dev/null
    ;;
weston-focus)
    start_xvfb 1280x1024 && start_weston x11 1024 768 && focus_and_minimize weston
    ;;
mutter-focus)
    start_xvfb 1280x1024 && start_mutter nested && focus_and_minimize mutter
    ;;
mutter-maximize)
    start_xvfb 1024x768 && start_mutter nested || exit 1
    start_program wayland "shown set:main:maximized seen:main:maximized set:main:normal settle:main open-filters set:filters:fullscreen seen:filters:fullscreen set:filters:normal settle:filters exit set:box:maximized seen:box:maximized set:box:normal settle:box cancel quit"
    finish_program 0
    ;;
*)
    fail "unknown scenario ${scenario}"
    ;;
esac
exit "$status"
