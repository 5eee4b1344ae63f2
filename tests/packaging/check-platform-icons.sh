#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows .ico and the macOS .icns kept in the repository must be what the
# application icon's drawing renders to today.
#   check-platform-icons.sh ROOT
set -euo pipefail

root="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"${root}/tools/make-platform-icons.sh" "${root}/ui/main/icons/winombrafot.svg" \
    "${work}/winombrafot.ico" "${work}/winombrafot.icns"

status=0
for pair in "windows/winombrafot.ico:${work}/winombrafot.ico" "macos/winombrafot.icns:${work}/winombrafot.icns"; do
    kept="${root}/packaging/${pair%%:*}"
    fresh="${pair#*:}"
    if ! cmp -s "$kept" "$fresh"; then
        echo "FAIL: packaging/${pair%%:*} is not what ui/main/icons/winombrafot.svg renders to;" \
            "run tools/make-platform-icons.sh and commit the result" >&2
        status=1
    fi
done
exit $status
