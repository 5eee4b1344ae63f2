#!/usr/bin/env bash
# The committed pixel faces are exactly what their generator makes now from
# fonts-wine's MS Sans Serif: a change to either shows here.
set -euo pipefail

fonts="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"${fonts}/make-pixel-faces.sh" "$work"
status=0
for face in ombrafot-sans-8.ttf ombrafot-sans-10.ttf; do
    if ! cmp -s "${work}/${face}" "${fonts}/${face}"; then
        echo "${fonts}/${face} is stale: run ${fonts}/make-pixel-faces.sh" >&2
        status=1
    fi
done
exit "$status"
