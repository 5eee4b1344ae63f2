#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# `cmake --install` into a temporary prefix must put the program, its menu
# entry, its metainfo, its licence, its English and Italian manual pages, its
# Italian user guide and changelog and its icon in every size where desktops,
# man and software centres look for them; appstreamcli then checks the
# installed tree as a whole (metainfo, menu entry and icons together).
#   check-install.sh BUILD_DIR APP_ID "SIZES" SOURCE_DIR
set -uo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "${here}/pngsize.sh"

build="$1"
app_id="$2"
read -r -a sizes <<<"$3"
source_dir="$4"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="${work}/usr"
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

if ! cmake --install "$build" --prefix "$prefix" >"${work}/install.log" 2>&1; then
    cat "${work}/install.log" >&2
    fail "cmake --install failed"
    exit 1
fi

for file in \
    "bin/winombrafot" \
    "share/applications/${app_id}.desktop" \
    "share/metainfo/${app_id}.metainfo.xml" \
    "share/doc/winombrafot/copyright" \
    "share/icons/hicolor/scalable/apps/${app_id}.svg"; do
    [ -f "${prefix}/${file}" ] || fail "${file} is not installed"
done
[ -x "${prefix}/bin/winombrafot" ] || fail "the installed program is not executable"

for size in "${sizes[@]}"; do
    icon="${prefix}/share/icons/hicolor/${size}x${size}/apps/${app_id}.png"
    if [ ! -f "$icon" ]; then
        fail "the ${size}x${size} icon is not installed"
        continue
    fi
    actual="$(png_size "$icon")"
    [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is a PNG of '${actual}'"
done

report="$(desktop-file-validate "${prefix}/share/applications/${app_id}.desktop" 2>&1)" ||
    fail "desktop-file-validate rejected the installed menu entry"
if [ -n "$report" ]; then
    echo "$report"
    fail "desktop-file-validate reported something on the installed menu entry (hints count)"
fi

report="$(appstreamcli validate-tree --no-net --explain "$prefix" 2>&1)" ||
    fail "appstreamcli validate-tree rejected the installed tree"
echo "$report"
grep -qE '^[EW]: ' <<<"$report" && fail "appstreamcli reported errors or warnings on the installed tree"

for file in "share/man/man1/winombrafot.1.gz" "share/man/it/man1/winombrafot.1.gz" \
    "share/doc/winombrafot/changelog.Debian.gz"; do
    [ -f "${prefix}/${file}" ] || fail "${file} is not installed"
    gzip --test "${prefix}/${file}" 2>/dev/null || fail "${file} is not a gzip file"
done
# man -L it reads share/man/it/man1: the page there must be the Italian one.
if [ -f "${prefix}/share/man/it/man1/winombrafot.1.gz" ]; then
    zcat "${prefix}/share/man/it/man1/winombrafot.1.gz" | grep -qx '\.SH NOME' ||
        fail "the manual page in share/man/it is not the Italian one"
fi
if [ -f "${prefix}/share/man/man1/winombrafot.1.gz" ]; then
    zcat "${prefix}/share/man/man1/winombrafot.1.gz" | grep -qx '\.SH NAME' ||
        fail "the manual page in share/man/man1 is not the English one"
fi

# The guide and the pictures it shows, as they are in the repository.
for file in guida.md screenshot-main.png screenshot-filters.png; do
    installed="${prefix}/share/doc/winombrafot/${file}"
    if [ ! -f "$installed" ]; then
        fail "share/doc/winombrafot/${file} is not installed"
    elif ! cmp -s "$installed" "${source_dir}/docs/${file}"; then
        fail "share/doc/winombrafot/${file} differs from docs/${file}"
    fi
done

unexpected="$(cd "$prefix" && find . -type f |
    grep -vE '^\./(bin/winombrafot|share/(applications|metainfo|doc/winombrafot|icons/hicolor|man/man1|man/it/man1|lintian/overrides)/)' ||
    true)"
[ -z "$unexpected" ] || fail "installed files that belong to no user: ${unexpected}"

exit $status
