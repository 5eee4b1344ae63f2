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
prefix="${cache}/${name}"

if [ "${1:-}" = "--key" ]; then
    echo "$name"
    exit 0
fi

finished() { [ -f "${prefix}/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "${prefix}/.complete" ]; }

if finished; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
exec 9>"${cache}/${name}.lock"
if ! flock -n 9; then
    echo "windows-qt.sh: another run is building ${name}; waiting for it" >&2
    flock 9
fi
if finished; then
    echo "$prefix"
    exit 0
fi

# Holding the lock, any build folder of this key is left from a run that was
# killed.
rm -rf "${cache}/${name}.build."*
work="$(mktemp -d "${cache}/${name}.build.XXXXXX")"
trap 'rm -rf "$work"' EXIT
echo "windows-qt.sh: building Qt ${qt_version} for Windows in ${work} (${jobs} jobs)" >&2
start=$SECONDS

# The source, with Debian's patches applied.
(
    cd "$work"
    apt-get source --only-source "qt6-base=${qt_version}" >source.log 2>&1 || {
        cat source.log >&2
        exit 1
    }
)
source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
[ -n "$source_dir" ] || { echo "windows-qt.sh: apt-get source left no qt6-base folder" >&2; exit 1; }

# The prefix is the final folder, so the installed CMake packages and
# QLibraryInfo name it; the files go through a staging folder (DESTDIR) and are
# moved there at the end.
mkdir -p "${work}/build"
(
    cd "${work}/build"
    "${source_dir}/configure" -prefix "$prefix" "${configure_options[@]}" \
        -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"${work}/configure.log" 2>&1 || {
        tail -n 60 "${work}/configure.log" >&2
        exit 1
    }
    echo "windows-qt.sh: configured in $((SECONDS - start)) s" >&2
    cmake --build . --parallel "$jobs" >"${work}/build.log" 2>&1 || {
        tail -n 60 "${work}/build.log" >&2
        exit 1
    }
    DESTDIR="${work}/stage" cmake --install . >"${work}/install.log" 2>&1 || {
        tail -n 60 "${work}/install.log" >&2
        exit 1
    }
)
# Qt's licences travel with its DLLs: the ZIP takes them from here.
licences="${work}/stage${prefix}/licenses/qtbase"
mkdir -p "$licences"
find "$source_dir" -maxdepth 1 -type f -name 'LICENSE*' -exec cp {} "$licences/" \;
[ -d "${source_dir}/LICENSES" ] && cp -r "${source_dir}/LICENSES/." "$licences/"
cp "${source_dir}/debian/copyright" "${licences}/debian-copyright"
touch "${work}/stage${prefix}/.complete"
rm -rf "$prefix"
mv "${work}/stage${prefix}" "$prefix"
echo "windows-qt.sh: Qt for Windows built in $((SECONDS - start)) s: ${prefix}" >&2
echo "$prefix"
