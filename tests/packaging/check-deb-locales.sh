#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The program unpacked from the .deb under the C, an English and an Italian
# locale, the last two generated here with localedef (LOCPATH) so that the C
# library follows them too: two ND filters of 0.3 typed with the locale's
# separator into the multi-filter window, computed and transferred, must give
# the worked example's texts with that separator in both windows.
#   check-deb-locales.sh CPACK BUILD_DIR PROBE_PLUGIN_DIR
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cpack="$1"
build="$2"
probe_plugins="$3"

. "${here}/debtools.sh"
make_deb
unpack_deb

locales="${work}/locales"
mkdir -p "$locales"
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
