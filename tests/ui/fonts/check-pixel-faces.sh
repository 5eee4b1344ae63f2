#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The committed pixel faces are exactly what their generator makes now from
# fonts-wine's MS Sans Serif: a change to either shows here.
#   check-pixel-faces.sh ROOT
set -euo pipefail

root="$1"
fonts="${root}/ui/common/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"${root}/tools/make-pixel-faces.sh" "$work"
status=0
for face in ombrafot-sans-8.ttf ombrafot-sans-10.ttf; do
    if ! cmp -s "${work}/${face}" "${fonts}/${face}"; then
        echo "ui/common/fonts/${face} is stale: run tools/make-pixel-faces.sh and commit the result" >&2
        status=1
    fi
done
exit "$status"
