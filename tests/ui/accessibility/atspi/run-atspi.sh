#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program as a screen reader's user has it, on an X server (Xvfb)
# in a private D-Bus session with the AT-SPI accessibility bus, and lets
# check_atspi.py read it over AT-SPI as Orca does.
#   run-atspi.sh PROGRAM
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
program="$1"

work="$(mktemp -d)"
chmod 0700 "$work"
trap 'rm -rf "$work"' EXIT

export XDG_RUNTIME_DIR="$work"
exec dbus-run-session -- bash -s "$here" "$program" "$work" <<'SESSION'
here="$1"
program="$2"
work="$3"
pids=()
stop() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap stop EXIT

# Xvfb picks a free display and writes its number to the descriptor.
exec 3>"${work}/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"${work}/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [ -s "${work}/display" ] && break
    sleep 0.1
done
display=":$(head -n1 "${work}/display")"
if [ "$display" = ":" ]; then
    cat "${work}/xvfb.log" >&2
    echo "FAIL: Xvfb did not start" >&2
    exit 1
fi

/usr/libexec/at-spi-bus-launcher --launch-immediately >"${work}/atspi.log" 2>&1 &
pids+=($!)

# Under AddressSanitizer, its strict string checks flag xkbcommon-x11 (the X
# keyboard setup inside Qt's xcb platform), which hands strndup a name that
# ends at its length rather than at a NUL, as strndup allows.
asan_options="${ASAN_OPTIONS:+${ASAN_OPTIONS}:}strict_string_checks=0"
# The desktop's accessibility switch is off (nothing has set IsEnabled) and
# the program is started before the screen reader: it must be reachable all
# the same, as when Orca is started after it.
DISPLAY="$display" QT_QPA_PLATFORM=xcb LANG=C.UTF-8 LC_ALL=C.UTF-8 \
    ASAN_OPTIONS="$asan_options" env -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$program" >"${work}/program.log" 2>&1 &
pids+=($!)

DISPLAY="$display" /usr/bin/python3 "${here}/check_atspi.py"
status=$?
if [ "$status" -ne 0 ]; then
    cat "${work}/program.log" >&2
fi
exit "$status"
SESSION
