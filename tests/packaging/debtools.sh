# SPDX-License-Identifier: MIT
# Sourced by the .deb checks, with cpack, build and probe_plugins set: gives
# them what checktools.sh gives, and makes the package, unpacks it, and
# starts the unpacked program with the test-only probe loaded.

. "$(dirname "${BASH_SOURCE[0]}")/checktools.sh"

# make_deb: makes the .deb in ${work}/out and sets deb to its path.
make_deb() {
    make_package DEB deb
    deb="$package"
    echo "Package: $(basename "$deb")"
    dpkg-deb --info "$deb"
}

# unpack_deb: extracts the package into ${work}/root (never installing it)
# and sets root to that folder.
unpack_deb() {
    root="${work}/root"
    dpkg-deb --extract "$deb" "$root"
    runtime="${work}/runtime"
    mkdir -p -m 0700 "$runtime"
}

# run_unpacked OUTPUT [VAR=value...]: starts the unpacked program headless
# with the probe loaded; the probe writes what the windows show into OUTPUT.
run_unpacked() {
    local seen="$1"
    shift
    env -u LD_LIBRARY_PATH -u LANGUAGE \
        QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 XDG_RUNTIME_DIR="$runtime" \
        QT_PLUGIN_PATH="$probe_plugins" QT_QPA_GENERIC_PLUGINS=ombrafotprobe OMBRAFOT_PROBE_OUTPUT="$seen" \
        "$@" timeout 30 "${root}/usr/bin/winombrafot" >"${seen}.log" 2>&1
}

