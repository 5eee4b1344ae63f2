#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb with CPack and checks it as a user's machine would see it:
# its declared dependencies, lintian, that apt can resolve the dependencies
# on this Debian (simulated, nothing is installed), its contents (the Italian
# manual page's headings, the menu entry), and that the program unpacked from
# it (never installed here) starts, on an X server with the class its menu
# entry names, and shows its first result.
#   check-deb.sh CPACK BUILD_DIR APP_ID PROBE_PLUGIN_DIR
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cpack="$1"
build="$2"
app_id="$3"
probe_plugins="$4"

. "${here}/debtools.sh"
make_deb

# A build that keeps the placeholder contact address is told so by cpack.
email="$(sed -n 's/^OMBRAFOT_CONTACT_EMAIL:STRING=//p' "${build}/CMakeCache.txt")"
if [ "$email" = "ombrafot@example.org" ] &&
    ! grep -q '^ *OMBRAFOT_CONTACT_EMAIL = ombrafot@example.org$' "${work}/cpack.log"; then
    cat "${work}/cpack.log" >&2
    fail "cpack made the package without warning that the contact address is a placeholder"
fi

# What it declares.
[ "$(dpkg-deb --field "$deb" Package)" = "winombrafot" ] || fail "the package is not called winombrafot"
[ "$(dpkg-deb --field "$deb" Version)" = "1.5-1" ] || fail "the package's version is not 1.5-1"
depends="$(dpkg-deb --field "$deb" Depends)"
depends_names="$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*//' -e 's/[[:space:]]//g')"
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-translations-l10n \
    fonts-wine fonts-liberation2 fonts-texgyre; do
    grep -qxF "$needed" <<<"$depends_names" || fail "Depends lacks ${needed}: ${depends}"
done
# Whichever package ships the X11 platform plugin on this system must be
# among them: without it Qt opens no window on an X11 desktop.
xcb_package="$(dpkg -S 'qt6/plugins/platforms/libqxcb.so' 2>/dev/null | head -n1 | cut -d: -f1)"
if [ -z "$xcb_package" ]; then
    fail "no installed package ships Qt's X11 platform plugin"
else
    grep -qxF "$xcb_package" <<<"$depends_names" || fail "Depends lacks ${xcb_package}, which ships the X11 platform"
fi
[ "$(dpkg-deb --field "$deb" Recommends)" = "qt6-wayland" ] ||
    fail "the package does not recommend qt6-wayland, the Wayland platform"
duplicates="$(sort <<<"$depends_names" | uniq -d)"
[ -z "$duplicates" ] || fail "Depends names a package twice: ${duplicates}"

# Debian's own checks of a package: no error and no warning.
report="$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')"
[ -n "$report" ] && echo "$report"
grep -qE '^[EW]: ' <<<"$report" && fail "lintian reported errors or warnings"

# That the dependencies resolve here, on Debian 12.
if ! apt-get install --simulate --yes "$deb" >"${work}/apt.log" 2>&1; then
    cat "${work}/apt.log" >&2
    fail "apt-get cannot resolve the package's dependencies"
elif ! grep -qE '^Inst winombrafot ' "${work}/apt.log"; then
    cat "${work}/apt.log" >&2
    fail "apt-get's simulation does not install winombrafot"
fi

# What it holds.
unpack_deb
for file in \
    "usr/bin/winombrafot" \
    "usr/share/applications/${app_id}.desktop" \
    "usr/share/metainfo/${app_id}.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/${app_id}.svg" \
    "usr/share/icons/hicolor/48x48/apps/${app_id}.png" \
    "usr/share/doc/winombrafot/copyright" \
    "usr/share/doc/winombrafot/guida.md" \
    "usr/share/man/man1/winombrafot.1.gz" \
    "usr/share/man/it/man1/winombrafot.1.gz"; do
    [ -f "${root}/${file}" ] || fail "the package does not hold /${file}"
done
# Italian users get the program's Italian texts: the guide and man -L it.
if [ -f "${root}/usr/share/doc/winombrafot/guida.md" ]; then
    grep -q '^# Guida a Win Ombrafot' "${root}/usr/share/doc/winombrafot/guida.md" ||
        fail "/usr/share/doc/winombrafot/guida.md is not the Italian guide"
fi
# Every section of the Italian page under its Italian heading, in the
# English page's order: the headings man pages carry, English then Italian.
italian_heading() {
    case "$1" in
    NAME) echo NOME ;;
    SYNOPSIS) echo SINTASSI ;;
    DESCRIPTION) echo DESCRIZIONE ;;
    OPTIONS) echo OPZIONI ;;
    "EXIT STATUS") echo "STATO DI USCITA" ;;
    ENVIRONMENT) echo AMBIENTE ;;
    FILES) echo FILE ;;
    EXAMPLES) echo ESEMPI ;;
    NOTES) echo NOTE ;;
    BUGS) echo BUG ;;
    AUTHORS) echo AUTORI ;;
    "SEE ALSO") echo "VEDERE ANCHE" ;;
    *) echo "(no Italian heading known for $1)" ;;
    esac
}
headings() { zcat "$1" | sed -n 's/^\.S[HS] *//p' | tr -d '"'; }
english_page="${root}/usr/share/man/man1/winombrafot.1.gz"
italian_page="${root}/usr/share/man/it/man1/winombrafot.1.gz"
if [ -f "$english_page" ] && [ -f "$italian_page" ]; then
    expected_headings="$(headings "$english_page" | while IFS= read -r heading; do italian_heading "$heading"; done)"
    [ "$(headings "$italian_page")" = "$expected_headings" ] ||
        fail "the Italian manual page's headings are not the Italian ones of the English page's sections:
$(diff <(echo "$expected_headings") <(headings "$italian_page") | grep '^[<>]')"
fi
if readelf --dynamic "${root}/usr/bin/winombrafot" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "the packaged program still looks for libraries in the build folder"
fi

# The menu entry as the package installs it: the program is started without
# a terminal, and the desktop ties its window to the entry by its class
# (StartupWMClass against the window's WM_CLASS, as the running program sets
# it on X11).
entry="${root}/usr/share/applications/${app_id}.desktop"
grep -qx 'Terminal=false' "$entry" || fail "the menu entry does not say Terminal=false: $(grep '^Terminal' "$entry")"
startup_class="$(sed -n 's/^StartupWMClass=//p' "$entry")"

xvfb_pid=""
program_pid=""
stop_x11() {
    local pid
    for pid in $program_pid $xvfb_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
}
before_cleanup=stop_x11
mkfifo "${work}/xvfb-display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"${work}/xvfb-display" 2>"${work}/xvfb.log" &
xvfb_pid=$!
x_display=""
read -r -t 30 x_display <"${work}/xvfb-display" || fail "Xvfb did not start: $(cat "${work}/xvfb.log")"
window=""
if [ -n "$x_display" ]; then
    # In the sanitizer build, AddressSanitizer's strict string checks flag
    # xkbcommon-x11 (Qt's X keyboard setup), which hands strndup a name that
    # ends at its length rather than at a NUL, as strndup allows.
    env -u LD_LIBRARY_PATH -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=":${x_display}" XDG_RUNTIME_DIR="$runtime" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+${ASAN_OPTIONS}:}strict_string_checks=0" \
        "${root}/usr/bin/winombrafot" >"${work}/x11.log" 2>&1 &
    program_pid=$!
    for _ in $(seq 300); do
        window="$(xwininfo -display ":${x_display}" -root -children 2>/dev/null |
            sed -n 's/^ *\(0x[0-9a-f]*\) "Win Ombrafot v1\.5".*/\1/p' | head -n1)"
        [ -n "$window" ] && break
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
fi
if [ -z "$window" ]; then
    cat "${work}/x11.log" >&2
    fail "the unpacked program showed no window on the X server"
else
    wm_class="$(xprop -display ":${x_display}" -id "$window" WM_CLASS)"
    echo "$wm_class"
    # WM_CLASS(STRING) = "instance", "class"
    window_class="$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$wm_class")"
    [ -n "$window_class" ] && [ "$startup_class" = "$window_class" ] ||
        fail "the menu entry's StartupWMClass is '${startup_class}', the window's class '${window_class}' (${wm_class})"
fi
stop_x11

# The program as unpacked from the package starts and shows its first result.
seen="${work}/seen.txt"
run_unpacked "$seen" LANG=C.UTF-8 LC_ALL=C.UTF-8
run_status=$?
check_opened "$seen" "$run_status"
[ "$(value "$seen" desktopFile)" = "$app_id" ] ||
    fail "the program names '$(value "$seen" desktopFile)' as its menu entry"
[ "$run_status" -eq 0 ] || fail "the program ended with status ${run_status}"

exit $status
