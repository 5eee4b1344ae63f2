#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints what a Windows shortcut (.lnk) points at, one "key<TAB>value" line
each: target (the local path the link resolves to), name (its description),
workdir, arguments and icon, as the shell link format lays them out.

    lnkinfo.py SHORTCUT.lnk
"""

import struct
import sys

HAS_ID_LIST = 0x01
HAS_LINK_INFO = 0x02
HAS_NAME = 0x04
HAS_RELATIVE_PATH = 0x08
HAS_WORKING_DIR = 0x10
HAS_ARGUMENTS = 0x20
HAS_ICON_LOCATION = 0x40
IS_UNICODE = 0x80


def main(path):
    data = open(path, "rb").read()
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C or data[4:20] != bytes.fromhex("0114020000000000c000000000000046"):
        sys.exit(f"{path}: not a shell link")
    flags, = struct.unpack_from("<I", data, 20)
    at = header_size
    if flags & HAS_ID_LIST:
        size, = struct.unpack_from("<H", data, at)
        at += 2 + size
    fields = {}
    if flags & HAS_LINK_INFO:
        size, = struct.unpack_from("<I", data, at)
        info = data[at:at + size]
        info_header, info_flags, _, local_base = struct.unpack_from("<IIII", info, 4)
        if info_flags & 1:
            end = info.index(b"\0", local_base)
            fields["target"] = info[local_base:end].decode("mbcs" if sys.platform == "win32" else "latin-1")
        at += size
    for flag, key in ((HAS_NAME, "name"), (HAS_RELATIVE_PATH, "relative"), (HAS_WORKING_DIR, "workdir"),
                      (HAS_ARGUMENTS, "arguments"), (HAS_ICON_LOCATION, "icon")):
        if flags & flag:
            count, = struct.unpack_from("<H", data, at)
            at += 2
            if flags & IS_UNICODE:
                fields[key] = data[at:at + 2 * count].decode("utf-16-le")
                at += 2 * count
            else:
                fields[key] = data[at:at + count].decode("latin-1")
                at += count
    for key, value in fields.items():
        # Some writers count the terminating null in.
        print(f"{key}\t{value.rstrip(chr(0))}")


if __name__ == "__main__":
    main(sys.argv[1])
