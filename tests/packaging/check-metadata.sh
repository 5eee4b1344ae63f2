#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The menu entry and the AppStream metainfo as the build made them: the menu
# entry's validator must report nothing at all, the metainfo's no error and
# no warning (its pedantic notes are printed but allowed), and the two files
# must name the same application.
#   check-metadata.sh DESKTOP_FILE METAINFO_FILE APP_ID
set -uo pipefail

desktop="$1"
metainfo="$2"
app_id="$3"
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

# desktop-file-validate's hints count too: one says that an entry with two
# main categories may show twice in the menu.
report="$(desktop-file-validate "$desktop" 2>&1)" || fail "desktop-file-validate rejected $desktop"
if [ -n "$report" ]; then
    echo "$report"
    fail "desktop-file-validate reported something"
fi

report="$(appstreamcli validate --no-net --pedantic --explain "$metainfo" 2>&1)" ||
    fail "appstreamcli validate rejected $metainfo"
echo "$report"
if grep -qE '^[EW]: ' <<<"$report"; then
    fail "appstreamcli reported errors or warnings"
fi

[ "$(basename "$desktop")" = "${app_id}.desktop" ] || fail "the menu entry is not named after the id ${app_id}"
grep -qx "Icon=${app_id}" "$desktop" || fail "the menu entry does not name the icon ${app_id}"
grep -qx "Name=Win Ombrafot" "$desktop" || fail "the menu entry is not called Win Ombrafot"
grep -qE '^(GenericName|Comment)\[it\]=' "$desktop" || fail "the menu entry has no Italian texts"
grep -q "<id>${app_id}</id>" "$metainfo" || fail "the metainfo does not carry the id ${app_id}"
grep -q "<launchable type=\"desktop-id\">${app_id}.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch the menu entry"

exit $status
