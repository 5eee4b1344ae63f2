#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for 64-bit Windows from Debian's own qt6-base source with
# MinGW-w64, once, into a cache outside the clone, and prints the folder it is
# installed in. A later run with the same Qt version, compiler, options and
# toolchain file finds it there and builds nothing.
#
#   windows-qt.sh            build when needed, print the Qt folder
#   windows-qt.sh --key      only print the cache key
#
# The cache is ${OMBRAFOT_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/winombrafot}.
# Qt is built in a temporary folder and moved into place only when installed
# completely, so an interrupted run leaves nothing that looks finished; a lock
# makes a second run wait for the first instead of building alongside it.
# OMBRAFOT_JOBS sets the build's parallel jobs (default: every core).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
toolchain="${root}/cmake/mingw-w64-x86_64.cmake"
cache="${OMBRAFOT_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME}/.cache}/winombrafot}"
jobs="${OMBRAFOT_JOBS:-$(nproc)}"

# Only what the program and its tests load: Core, Gui, Widgets, Test, the
# windows, offscreen and minimal platforms and the Windows styles. The
# source package lacks the tablet library (wintab), so tablet events are off;
# direct2d stays at its default, the windows platform plugin needs it.
configure_options=(
    -xplatform win32-g++ -qt-host-path /usr
    -release -shared -nomake examples -nomake tests
    -no-opengl -no-dbus -no-icu -no-fontconfig -no-glib -no-zstd -no-openssl
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml -no-feature-tabletevent -no-feature-androiddeployqt
)

# What the built Qt depends on, and so its cache key: the Qt version (the
# host tools, moc, uic and rcc, must be of the very version that is built),
# the compiler the toolchain file names, the options, and the way it is built
# here (raise the recipe's number when the steps below change their result).
recipe=2
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
compiler_version="$(x86_64-w64-mingw32-g++-posix -dumpfullversion) $(x86_64-w64-mingw32-g++-posix -dumpmachine)"
key="$({
    echo "recipe ${recipe}"
    echo "qt6-base ${qt_version}"
    echo "x86_64-w64-mingw32-g++-posix ${compiler_version}"
    printf '%s\n' "${configure_options[@]}"
} | sha256sum | cut -c1-12)"
upstream="${qt_version%%+*}"
name="qt-${upstream}-mingw-${key}"

if [ "${1:-}" = "--key" ]; then
    echo "$name"
    exit 0
fi

. "${root}/scripts/qt-cache.sh"
build_cached_qt windows-qt.sh Windows "$qt_version" "$cache" "$name" "$jobs" "$toolchain" "${configure_options[@]}"
