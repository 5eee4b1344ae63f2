# SPDX-License-Identifier: MIT
# Sourced by the packaging checks. png_size FILE prints "WIDTHxHEIGHT" from
# the PNG header, or nothing when FILE is not a PNG.
png_size() {
    local signature
    signature="$(od -An -tx1 -N8 "$1" | tr -d ' \n')"
    [ "$signature" = "89504e470d0a1a0a" ] || return 0
    local -a wh
    read -r -a wh <<<"$(od -An -tu1 -j16 -N8 "$1")"
    echo "$(((wh[0] << 24) | (wh[1] << 16) | (wh[2] << 8) | wh[3]))x$(((wh[4] << 24) | (wh[5] << 16) | (wh[6] << 8) | wh[7]))"
}
