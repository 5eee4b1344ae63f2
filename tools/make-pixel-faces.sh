#!/usr/bin/env bash
# Makes the outline copies of the bitmap MS Sans Serif that the Windows
# program carries, from Debian's fonts-wine, with python3-fonttools:
#   make-pixel-faces.sh [OUTPUT_FOLDER]     (default: ui/common/fonts)
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-${here}/../ui/common/fonts}"
source="${OMBRAFOT_MS_SANS_SERIF:-/usr/share/wine/fonts/ms_sans_serif.ttf}"
python="${PYTHON:-/usr/bin/python3}"

if [ ! -f "$source" ]; then
    echo "$source is missing: install Debian's fonts-wine" >&2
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
