#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Qt for WebAssembly from Debian's own qt6-base source with Debian's
# Emscripten, once, into a cache outside the clone, and prints the folder it
# is installed in. A later run with the same Qt version, Emscripten, options
# and toolchain file finds it there and builds nothing.
#
#   web-qt.sh            build when needed, print the Qt folder
#   web-qt.sh --key      only print the cache key
#   web-qt.sh --emsdk    only make the EMSDK folder (see below) and print it
#
# The cache is ${OMBRAFOT_CACHE_DIR:-${XDG_CACHE_HOME:-~/.cache}/winombrafot}.
# Qt is built in a temporary folder and moved into place only when installed
# completely, so an interrupted run leaves nothing that looks finished; a lock
# makes a second run wait for the first instead of building alongside it.
# OMBRAFOT_JOBS sets the build's parallel jobs (default: every core).
# OMBRAFOT_WEB_QT_OPTIONS adds configure options (for measuring variants);
# they are part of the key.
#
# Qt's build reads the Emscripten it uses from the folder that EMSDK names: a
# .emscripten file there names EMSCRIPTEN_ROOT relative to it, and emcc is
# looked for in that folder. Debian's Emscripten is not laid out so; a small
# folder in the cache stands in for it, with links to Debian's tools.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cache="${OMBRAFOT_CACHE_DIR:-${XDG_CACHE_HOME:-${HOME}/.cache}/winombrafot}"
jobs="${OMBRAFOT_JOBS:-$(nproc)}"
emscripten=/usr/share/emscripten
toolchain="${emscripten}/cmake/Modules/Platform/Emscripten.cmake"

# emcc's JavaScript parts need Debian's acorn, which a Node.js not from
# Debian does not find by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:${NODE_PATH}}"

# Only what the program loads: Core, Gui, Widgets (and Test, which costs
# little) on the wasm platform, statically. No threads: they would need the
# page served cross-origin isolated, which a plain static host does not do.
# No asyncify: it makes the .wasm about 44 % larger, and the program needs no
# nested event loop. Optimized for size: the download is 9 % smaller, and the
# window's first frame comes sooner, since the browser compiles each function
# as it is first called (docs/performance.md).
read -r -a extra_options <<<"${OMBRAFOT_WEB_QT_OPTIONS:-}"
configure_options=(
    -platform wasm-emscripten -qt-host-path /usr
    -release -static -nomake examples -nomake tests -no-feature-thread
    -no-dbus -no-icu -no-fontconfig -no-glib -no-zstd -no-openssl
    -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-freetype -qt-harfbuzz -qt-doubleconversion
    -no-feature-network -no-feature-sql -no-feature-printsupport -no-feature-concurrent
    -no-feature-xml
    -optimize-size
    "${extra_options[@]}"
)

# What the built Qt depends on, and so its cache key: the Qt version (the
# host tools, moc, uic and rcc, must be of the very version that is built),
# Emscripten's version and its compiler's, the options, and the way it is
# built here (raise the recipe's number when the steps below change their
# result).
recipe=1
qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)"
emscripten_version="$(dpkg-query -W -f='${Version}' emscripten) $(cat "${emscripten}/emscripten-version.txt")"
key="$({
    echo "recipe ${recipe}"
    echo "qt6-base ${qt_version}"
    echo "emscripten ${emscripten_version}"
    printf '%s\n' "${configure_options[@]}"
} | sha256sum | cut -c1-12)"
upstream="${qt_version%%+*}"
name="qt-${upstream}-wasm-${key}"

# The EMSDK stand-in, named by Emscripten's version; written anew each time,
# so it always points at the installed tools.
emsdk="${cache}/emsdk-${emscripten_version// /-}"
make_emsdk() {
    mkdir -p "$emsdk"
    printf "EMSCRIPTEN_ROOT = '.'\n" >"${emsdk}/.emscripten"
    local tool
    for tool in emcc em++ emar emranlib; do
        ln -sfn "/usr/bin/${tool}" "${emsdk}/${tool}"
    done
}

case "${1:-}" in
--key)
    echo "$name"
    exit 0
    ;;
--emsdk)
    make_emsdk
    echo "$emsdk"
    exit 0
    ;;
esac

make_emsdk
export EMSDK="$emsdk"

. "${root}/scripts/qt-cache.sh"
build_cached_qt web-qt.sh WebAssembly "$qt_version" "$cache" "$name" "$jobs" "$toolchain" "${configure_options[@]}"
