#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the outline copies of the bitmap MS Sans Serif that the Windows
# program carries, from Wine's ms_sans_serif.ttf (Debian's fonts-wine), with
# python3-fonttools:
#   make-pixel-faces.sh [OUTPUT_FOLDER]     (default: ui/common/fonts)
# The face is OMBRAFOT_MS_SANS_SERIF, or looked for under wine/fonts in the
# data folders ($XDG_DATA_DIRS, else /usr/local/share and /usr/share).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-${here}/../ui/common/fonts}"
python="${PYTHON:-/usr/bin/python3}"

source="${OMBRAFOT_MS_SANS_SERIF:-}"
if [ -z "$source" ]; then
    IFS=: read -ra data_dirs <<<"${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
    for dir in "${data_dirs[@]}"; do
        if [ -f "${dir}/wine/fonts/ms_sans_serif.ttf" ]; then
            source="${dir}/wine/fonts/ms_sans_serif.ttf"
            break
        fi
    done
fi
if [ -z "$source" ] || [ ! -f "$source" ]; then
    echo "ms_sans_serif.ttf not found${source:+ at $source}: install Debian's fonts-wine" \
        "or set OMBRAFOT_MS_SANS_SERIF" >&2
    exit 1
fi
if ! "$python" -c 'import fontTools' 2>/dev/null; then
    echo "fontTools is missing: install Debian's python3-fonttools" >&2
    exit 1
fi
mkdir -p "$out"
# The 13-pixel strike is the 8 point face (em 11 px, 2 px of leading), the
# 16-pixel strike the 10 point one (em 13 px, 3 px).
"$python" "${here}/pixelface.py" "$source" 13 2 "Ombrafot Sans" "${out}/ombrafot-sans-8.ttf"
"$python" "${here}/pixelface.py" "$source" 16 3 "Ombrafot Sans 10" "${out}/ombrafot-sans-10.ttf"
