#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows ZIP as a user gets it: CPack makes it, it is unpacked into an
# empty folder, must hold the program with everything it loads, and must
# start under Wine in a new prefix, with no path to the build's Qt, on the
# windows platform, showing its first result, with the toolkit's texts in
# Italian.
#   check-zip.sh CPACK BUILD_DIR PROBE_PLUGINS
set -uo pipefail

cpack="$1"
build="$2"
probe_plugins="$3"

. "$(dirname "${BASH_SOURCE[0]}")/checktools.sh"
prefix="${work}/wine"
stop_wine() { [ -d "$prefix" ] && WINEPREFIX="$prefix" wineserver --kill >/dev/null 2>&1; }
before_cleanup=stop_wine

if [ -z "${DISPLAY:-}" ]; then
    echo "FAIL: no DISPLAY: the program is started on the windows platform, on a desktop" >&2
    exit 1
fi

make_package ZIP zip
zip="$package"
echo "ZIP: $(basename "${zip}") ($(stat -c %s "${zip}") bytes)"

mkdir "${work}/unpacked"
(cd "${work}/unpacked" && cmake -E tar xf "${zip}") || {
    echo "FAIL: the ZIP does not unpack" >&2
    exit 1
}
folders=("${work}/unpacked"/*)
if [ "${#folders[@]}" -ne 1 ] || [ ! -d "${folders[0]}" ]; then
    fail "the ZIP does not hold one folder"
    exit 1
fi
app="${folders[0]}"
echo "Folder: $(basename "$app")"

for file in winombrafot.exe qt.conf LICENSE.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll \
    platforms/qwindows.dll styles/qwindowsvistastyle.dll \
    libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll translations/qtbase_it.qm; do
    [ -f "${app}/${file}" ] || fail "the ZIP does not hold ${file}"
done
# The fonts are compiled into the program; their licences come with it.
for licence in LICENSE-Ombrafot-Sans.txt LGPL-2.1.txt LICENSE-Liberation.txt LICENSE-TeX-Gyre.txt; do
    [ -f "${app}/licenses/${licence}" ] || fail "the ZIP lacks the fonts' licence licenses/${licence}"
done
qt_licences=("${app}"/licenses/Qt/*)
[ -e "${qt_licences[0]}" ] || fail "the ZIP holds Qt's libraries without Qt's licence"
for dll in "${app}"/*.dll "${app}"/*/*.dll; do
    if x86_64-w64-mingw32-objdump -h "$dll" | grep -q '\.debug_info'; then
        fail "$(basename "$dll") still holds its debugging information"
    fi
done

# A new prefix of its own: nothing installed, no WINEPATH to the build's Qt.
seen="${work}/seen.txt"
(
    cd "$app"
    export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    unset WINEPATH
    wineboot --init </dev/null >"${work}/wineboot.log" 2>&1
    # Wine hands WINEQT_* to the program as QT_*.
    env WINEQT_PLUGIN_PATH="Z:${probe_plugins}" WINEQT_QPA_GENERIC_PLUGINS=ombrafotprobe \
        OMBRAFOT_PROBE_OUTPUT="Z:${seen}" LANG=C.UTF-8 LC_ALL=C.UTF-8 \
        timeout 120 wine ./winombrafot.exe </dev/null >"${seen}.log" 2>&1
)
run_status=$?
check_opened "$seen" "$run_status"
[ "$(value "$seen" toolkitCopy)" = "&Copia" ] ||
    fail "the toolkit's texts are not Italian: '&Copy' reads '$(value "$seen" toolkitCopy)'"
[ "$run_status" -eq 0 ] || fail "the program ended with status ${run_status}"

exit $status
