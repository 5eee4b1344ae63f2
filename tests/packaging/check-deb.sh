#!/usr/bin/env bash
# Makes the .deb with CPack and checks it as a user's machine would see it:
# its declared dependencies, lintian, that apt can resolve the dependencies
# on this Debian (simulated, nothing is installed), its contents, and that the
# program unpacked from it (never installed here) starts and shows its first
# result, then works through both windows under three locales.
#   check-deb.sh CPACK BUILD_DIR APP_ID PROBE_PLUGIN_DIR
set -uo pipefail

cpack="$1"
build="$2"
app_id="$3"
probe_plugins="$4"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! "$cpack" --config "${build}/CPackConfig.cmake" -G DEB -B "${work}/out" >"${work}/cpack.log" 2>&1; then
    cat "${work}/cpack.log" >&2
    echo "FAIL: cpack could not make the package" >&2
    exit 1
fi
mapfile -t debs < <(find "${work}/out" -maxdepth 1 -name '*.deb')
if [ "${#debs[@]}" -ne 1 ]; then
    echo "FAIL: expected one .deb, cpack made ${#debs[@]}" >&2
    exit 1
fi
deb="${debs[0]}"
echo "Package: $(basename "$deb")"
dpkg-deb --info "$deb"

# What it declares.
[ "$(dpkg-deb --field "$deb" Package)" = "winombrafot" ] || fail "the package is not called winombrafot"
[ "$(dpkg-deb --field "$deb" Version)" = "1.5-1" ] || fail "the package's version is not 1.5-1"
depends="$(dpkg-deb --field "$deb" Depends)"
depends_names="$(tr ',|' '\n\n' <<<"$depends" | sed -e 's/(.*//' -e 's/[[:space:]]//g')"
for needed in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n \
    fonts-wine fonts-liberation2 fonts-texgyre; do
    grep -qxF "$needed" <<<"$depends_names" || fail "Depends lacks ${needed}: ${depends}"
done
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
root="${work}/root"
dpkg-deb --extract "$deb" "$root"
for file in \
    "usr/bin/winombrafot" \
    "usr/share/applications/${app_id}.desktop" \
    "usr/share/metainfo/${app_id}.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/${app_id}.svg" \
    "usr/share/icons/hicolor/48x48/apps/${app_id}.png" \
    "usr/share/doc/winombrafot/copyright"; do
    [ -f "${root}/${file}" ] || fail "the package does not hold /${file}"
done
if readelf --dynamic "${root}/usr/bin/winombrafot" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
    fail "the packaged program still looks for libraries in the build folder"
fi

# The program as unpacked from the package starts and shows its first result.
runtime="${work}/runtime"
mkdir -m 0700 "$runtime"
locales="${work}/locales"
mkdir -p "$locales"

# run_unpacked OUTPUT [VAR=value...]: starts the unpacked program headless
# with the probe loaded; the probe writes what the windows show into OUTPUT.
run_unpacked() {
    local seen="$1"
    shift
    env -u LD_LIBRARY_PATH -u LANGUAGE \
        QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 XDG_RUNTIME_DIR="$runtime" \
        QT_PLUGIN_PATH="$probe_plugins" QT_QPA_GENERIC_PLUGINS=ombrafotprobe OMBRAFOT_PROBE_OUTPUT="$seen" \
        "$@" timeout 30 "${root}/usr/bin/winombrafot" >"${seen}.log" 2>&1
}
value() { sed -n "s/^$2\t//p" "$1"; }

seen="${work}/seen.txt"
run_unpacked "$seen" LANG=C.UTF-8 LC_ALL=C.UTF-8
run_status=$?
if [ ! -s "$seen" ]; then
    cat "${seen}.log" >&2
    fail "the unpacked program showed no main window (exit status ${run_status})"
    exit 1
fi
cat "$seen"
[ "$(value "$seen" title)" = "Win Ombrafot v1.5" ] || fail "the window's title is '$(value "$seen" title)'"
[ "$(value "$seen" result)" = "1/388 di secondo" ] ||
    fail "the result reads '$(value "$seen" result)', not '1/388 di secondo'"
[ "$(value "$seen" resultVisible)" = "yes" ] || fail "the result label is not visible"
[ -n "$(value "$seen" icon)" ] || fail "the main window has no icon"
[ "$(value "$seen" desktopFile)" = "$app_id" ] ||
    fail "the program names '$(value "$seen" desktopFile)' as its menu entry"
[ "$run_status" -eq 0 ] || fail "the program ended with status ${run_status}"

# The same program under the C, an English and an Italian locale, the last
# two generated here so that the C library follows them too: two ND filters
# of 0.3 typed with the locale's separator, computed and transferred, must
# give the worked example's texts with that separator in both windows.
for name in en_US it_IT; do
    localedef -i "$name" -f UTF-8 "${locales}/${name}.UTF-8" >/dev/null 2>&1 || true
    [ -d "${locales}/${name}.UTF-8" ] || fail "localedef could not generate ${name}.UTF-8"
done
for case in "C.UTF-8 ." "en_US.UTF-8 ." "it_IT.UTF-8 ,"; do
    read -r locale sep <<<"$case"
    loc() { tr . "$sep" <<<"$1"; }
    seen="${work}/seen-${locale}.txt"
    run_unpacked "$seen" LANG="$locale" LC_ALL="$locale" LOCPATH="$locales" OMBRAFOT_PROBE_ND="$(loc 0.3)"
    echo "--- ${locale}"
    cat "$seen" 2>/dev/null
    for expected in \
        "toolkitSeparator ${sep}" \
        "cSeparator ${sep}" \
        "filtersShown yes" \
        "filtersFactor $(loc 3.981072)" \
        "filtersDensity $(loc 0.6)" \
        "filtersError no" \
        "filtersShownAfter no" \
        "mainFactor $(loc 3.9)" \
        "mainDensity $(loc 0.59)" \
        "mainResult 1/9959737 di secondo" \
        "mainError no"; do
        key="${expected%% *}"
        want="${expected#* }"
        got="$(value "$seen" "$key")"
        [ "$got" = "$want" ] || fail "under ${locale}, ${key} is '${got}', not '${want}'"
    done
done

exit $status
