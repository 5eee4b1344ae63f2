# SPDX-License-Identifier: MIT
# Sourced by the checks of the packages a user gets (the .deb, the Windows
# ZIP), with cpack and build set: a scratch folder (work, removed on exit, after the function named by
# before_cleanup if the check sets one), a status that fail sets to 1, the
# package made by cpack, the probe's values, and the check of the main window
# as the program opens it.

work="$(mktemp -d)"
before_cleanup=""
cleanup_work() {
    if [ -n "$before_cleanup" ]; then
        "$before_cleanup"
    fi
    rm -rf "$work"
}
trap cleanup_work EXIT
status=0

# fail MESSAGE: reports a failed check; the script goes on and exits with
# the status at its end.
fail() {
    echo "FAIL: $*" >&2
    status=1
}

# make_package GENERATOR EXTENSION: makes the package with cpack (its log in
# ${work}/cpack.log) in ${work}/out and sets package to its path.
make_package() {
    if ! "$cpack" --config "${build}/CPackConfig.cmake" -G "$1" -B "${work}/out" >"${work}/cpack.log" 2>&1; then
        cat "${work}/cpack.log" >&2
        echo "FAIL: cpack could not make the $1 package" >&2
        exit 1
    fi
    local made
    mapfile -t made < <(find "${work}/out" -maxdepth 1 -name "*.$2")
    if [ "${#made[@]}" -ne 1 ]; then
        echo "FAIL: expected one .$2, cpack made ${#made[@]}" >&2
        exit 1
    fi
    package="${made[0]}"
}

# value FILE NAME: what the probe wrote for NAME (written the Windows way,
# with CR LF, by the Windows program).
value() { sed -n "s/^$2\t//p" "$1" | tr -d '\r'; }

# check_opened SEEN RUN_STATUS: the probe's report of the program as it
# opens, in SEEN, shows the main window with its title, its first result and
# its icon. Ends the check at once when the program showed no window.
check_opened() {
    local seen="$1" run_status="$2"
    if [ ! -s "$seen" ]; then
        cat "${seen}.log" >&2
        fail "the unpacked program showed no main window (exit status ${run_status})"
        exit 1
    fi
    cat "$seen"
    [ "$(value "$seen" title)" = "Win Ombrafot v1.5" ] || fail "the window's title is '$(value "$seen" title)'"
    [ "$(value "$seen" result)" = "1/388 di secondo" ] ||
        fail "the result reads '$(value "$seen" result)', not '1/388 di secondo'"
    [ "$(value "$seen" resultVisible)" = "yes" ] || fail "the result label is not visible"
    [ -n "$(value "$seen" icon)" ] || fail "the main window has no icon"
}
