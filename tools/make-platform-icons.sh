#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the Windows .ico and the macOS .icns from the application icon's one
# drawing. They are kept in the repository because the machines that build for
# Windows and macOS have neither rsvg-convert nor icoutils; run this after
# changing the drawing (a test fails until you do).
#   make-platform-icons.sh [SVG] [ICO] [ICNS]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
svg="${1:-${root}/ui/main/icons/winombrafot.svg}"
ico="${2:-${root}/packaging/windows/winombrafot.ico}"
icns="${3:-${root}/packaging/macos/winombrafot.icns}"

for tool in rsvg-convert icotool png2icns; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "$tool is missing: run scripts/install-deps.sh" >&2
        exit 1
    fi
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for size in 16 32 48 128 256 512; do
    rsvg-convert --width "$size" --height "$size" --format png --output "${work}/${size}.png" "$svg"
done

# Windows shows 16, 32 and 48 in lists and on the task bar, 256 (stored as
# PNG, as Windows expects at that size) in large icon views.
icotool --create --output "$ico" "${work}/16.png" "${work}/32.png" "${work}/48.png" --raw="${work}/256.png"
png2icns "$icns" "${work}/16.png" "${work}/32.png" "${work}/48.png" "${work}/128.png" "${work}/256.png" \
    "${work}/512.png" >/dev/null
