#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the .deb with CPack and checks it as a user's machine would see it:
# its declared dependencies, lintian, that apt can resolve the dependencies
# on this Debian (simulated, nothing is installed), its contents, and that the
# program unpacked from it (never installed here) starts and shows its first
# result.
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
if [ -f "${root}/usr/share/man/it/man1/winombrafot.1.gz" ]; then
    zcat "${root}/usr/share/man/it/man1/winombrafot.1.gz" | grep -qx '\.SH NOME' ||
        fail "the package's Italian manual page is not in Italian"
fi
if readelf --dynamic "${root}/usr/bin/winombrafot" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "the packaged program still looks for libraries in the build folder"
fi

# The program as unpacked from the package starts and shows its first result.
seen="${work}/seen.txt"
run_unpacked "$seen" LANG=C.UTF-8 LC_ALL=C.UTF-8
run_status=$?
check_opened "$seen" "$run_status"
[ "$(value "$seen" desktopFile)" = "$app_id" ] ||
    fail "the program names '$(value "$seen" desktopFile)' as its menu entry"
[ "$run_status" -eq 0 ] || fail "the program ended with status ${run_status}"

exit $status
