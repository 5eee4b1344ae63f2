# SPDX-License-Identifier: MIT
# Sourced by windows-qt.sh and web-qt.sh: builds Debian's qt6-base for another
# platform once into the cache, and prints the folder it is installed in.
#
#   build_cached_qt WHO PLATFORM QT_VERSION CACHE NAME JOBS TOOLCHAIN CONFIGURE_OPTION...
#
# WHO prefixes the messages; PLATFORM names the target in them ("Windows",
# "WebAssembly"); the Qt goes to CACHE/NAME, built with Debian's source of
# qt6-base QT_VERSION (patches applied), the CMake toolchain file TOOLCHAIN
# and the configure options given, with Debian's host Qt of the same version
# as the host tools.
#
# Qt is built in a temporary folder and moved into place only when installed
# completely, so an interrupted run leaves nothing that looks finished; a lock
# makes a second run wait for the first instead of building alongside it.
# Qt's licences are kept in the installed folder (licenses/qtbase), for the
# packages that carry Qt to take from there.

cached_qt_finished() { [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/.complete" ]; }

build_cached_qt() {
    local who="$1" platform="$2" qt_version="$3" cache="$4" name="$5" jobs="$6" toolchain="$7"
    shift 7
    local prefix="${cache}/${name}"

    if cached_qt_finished "$prefix"; then
        echo "$prefix"
        return 0
    fi
    mkdir -p "$cache"
    exec 9>"${cache}/${name}.lock"
    if ! flock -n 9; then
        echo "${who}: another run is building ${name}; waiting for it" >&2
        flock 9
    fi
    if cached_qt_finished "$prefix"; then
        echo "$prefix"
        return 0
    fi

    # Holding the lock, any build folder of this key is left from a run that
    # was killed.
    rm -rf "${cache}/${name}.build."*
    local work
    work="$(mktemp -d "${cache}/${name}.build.XXXXXX")"
    # shellcheck disable=SC2064 # the folder is fixed now, on purpose
    trap "rm -rf '${work}'" EXIT
    echo "${who}: building Qt ${qt_version} for ${platform} in ${work} (${jobs} jobs)" >&2
    local start=$SECONDS

    # The source, with Debian's patches applied.
    (
        cd "$work"
        apt-get source --only-source "qt6-base=${qt_version}" >source.log 2>&1 || {
            cat source.log >&2
            exit 1
        }
    ) || return 1
    local source_dir
    source_dir="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
    [ -n "$source_dir" ] || { echo "${who}: apt-get source left no qt6-base folder" >&2; return 1; }

    # The prefix is the final folder, so the installed CMake packages and
    # QLibraryInfo name it; the files go through a staging folder (DESTDIR)
    # and are moved there at the end.
    mkdir -p "${work}/build"
    (
        cd "${work}/build"
        "${source_dir}/configure" -prefix "$prefix" "$@" \
            -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >"${work}/configure.log" 2>&1 || {
            tail -n 60 "${work}/configure.log" >&2
            exit 1
        }
        echo "${who}: configured in $((SECONDS - start)) s" >&2
        cmake --build . --parallel "$jobs" >"${work}/build.log" 2>&1 || {
            tail -n 60 "${work}/build.log" >&2
            exit 1
        }
        DESTDIR="${work}/stage" cmake --install . >"${work}/install.log" 2>&1 || {
            tail -n 60 "${work}/install.log" >&2
            exit 1
        }
    ) || return 1
    local licences="${work}/stage${prefix}/licenses/qtbase"
    mkdir -p "$licences"
    find "$source_dir" -maxdepth 1 -type f -name 'LICENSE*' -exec cp {} "$licences/" \;
    [ -d "${source_dir}/LICENSES" ] && cp -r "${source_dir}/LICENSES/." "$licences/"
    cp "${source_dir}/debian/copyright" "${licences}/debian-copyright"
    touch "${work}/stage${prefix}/.complete"
    rm -rf "$prefix"
    mv "${work}/stage${prefix}" "$prefix"
    echo "${who}: Qt for ${platform} built in $((SECONDS - start)) s: ${prefix}" >&2
    echo "$prefix"
}
