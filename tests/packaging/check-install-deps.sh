#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/install-deps.sh on machines it never meets here: a bare one, a
# partly installed one and a complete one, as root and as a user with and
# without sudo. The real dpkg-query reads a package database of the test's
# own (OMBRAFOT_DPKG_ADMINDIR), a status file written the way dpkg writes
# it, so the script's field and format are held to dpkg's; stand-ins for
# apt-get, sudo and id on a PATH of their own write down what was asked of
# them; nothing is installed.
#   check-install-deps.sh SOURCE_DIR
set -uo pipefail

source_dir="$1"
script="${source_dir}/scripts/install-deps.sh"
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The fonts the windows are drawn with: MS Sans Serif (fonts-wine), its
# scalable stand-in Liberation Sans, and TeX Gyre Pagella or P052 for Book
# Antiqua. Without them the program runs with other fonts, so the run
# command must install them, not only the test command.
window_fonts=(fonts-wine fonts-liberation2 fonts-texgyre fonts-urw-base35)

# The packages a list names, read here on its own terms: words, with
# comments from # to the end of the line left out.
words_of() {
    awk '{ sub(/#.*/, ""); for (i = 1; i <= NF; i++) print $i }' "${source_dir}/scripts/packages-$1.txt"
}
run_words="$(words_of run)"
test_words="$(words_of test)"

# The stand-ins, beside the real dpkg-query.
tools="${work}/tools"
with_sudo="${work}/sudo"
mkdir -p "$tools" "$with_sudo"
for tool in sed tr dirname awk dpkg-query; do
    ln -s "$(command -v "$tool")" "${tools}/${tool}"
done
cat >"${tools}/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $*" >>"$FAKE_LOG"
EOF
cat >"${tools}/id" <<'EOF'
#!/bin/bash
[ "$1" = "-u" ] && echo "$FAKE_UID"
EOF
cat >"${with_sudo}/sudo" <<'EOF'
#!/bin/bash
echo "sudo $*" >>"$FAKE_LOG"
exec "$@"
EOF
chmod +x "${tools}"/* "${with_sudo}/sudo"

db="${work}/db"
admindir="${work}/dpkg"
log="${work}/log"
mkdir -p "$admindir"

# dpkg_status: the machine $db describes ("package state" lines, the state
# being dpkg's: installed, config-files for a package removed with its
# configuration kept, unpacked for one whose installation broke off,
# not-installed) as dpkg's own status file, one stanza for each package, of
# this machine's architecture.
dpkg_status() {
    awk -v arch="$(dpkg --print-architecture)" '
        BEGIN {
            want["installed"] = "install"; want["unpacked"] = "install"
            want["config-files"] = "deinstall"; want["not-installed"] = "purge"
        }
        NF == 2 {
            printf "Package: %s\nStatus: %s ok %s\nPriority: optional\nSection: misc\n", $1, want[$2], $2
            printf "Maintainer: Nobody <nobody@example.org>\nArchitecture: %s\nVersion: 1.0-1\n", arch
            printf "Description: %s as this test installs it\n\n", $1
        }' "$db" >"${admindir}/status"
}

# deps UID PATH ARGS...: runs the script on the machine $db describes, in a
# clean environment; its output in $out, its errors in $err, its exit status
# in $code, what apt-get and sudo were asked in $log.
deps() {
    local uid="$1" path="$2"
    shift 2
    : >"$log"
    dpkg_status
    env -i PATH="$path" LC_ALL=C OMBRAFOT_DPKG_ADMINDIR="$admindir" FAKE_LOG="$log" FAKE_UID="$uid" \
        "$BASH" "$script" "$@" >"${work}/out" 2>"${work}/err"
    code=$?
    out="$(cat "${work}/out")"
    err="$(cat "${work}/err")"
}

# expect_lines DESCRIPTION EXPECTED ACTUAL
expect_lines() {
    if [ "$2" != "$3" ]; then
        fail "$1: expected
$2
but got
$3"
    fi
}

# in_list NAME LIST: whether the list of lines holds the name.
in_list() { grep -qxF -- "$1" <<<"$2"; }

flat() { tr '\n' ' ' <<<"$1" | sed 's/ *$//'; }

# The lists themselves: each font on the run list and not on the test list,
# the build tools and Qt to run, the test framework to test.
for package in "${window_fonts[@]}" cmake qt6-base-dev; do
    in_list "$package" "$run_words" || fail "packages-run.txt does not name $package"
done
for package in "${window_fonts[@]}"; do
    in_list "$package" "$test_words" && fail "packages-test.txt names $package, which running the program needs"
done
in_list libgtest-dev "$test_words" || fail "packages-test.txt does not name libgtest-dev"

# A bare machine: dpkg-query knows nothing.
: >"$db"
deps 1000 "$tools:$with_sudo" --list run
expect_lines "--list run on a bare machine" "$run_words" "$out"
[ "$code" -eq 0 ] || fail "--list run on a bare machine ended with $code"
for package in "${window_fonts[@]}"; do
    in_list "$package" "$out" || fail "--list run on a bare machine leaves out $package"
done
[ -s "$log" ] && fail "--list run asked for $(cat "$log")"

deps 1000 "$tools:$with_sudo" --list test
expect_lines "--list test on a bare machine" "$test_words" "$out"
for package in "${window_fonts[@]}"; do
    in_list "$package" "$out" && fail "--list test on a bare machine names $package, a font of the run list"
done

deps 1000 "$tools:$with_sudo" --list run test
expect_lines "--list run test on a bare machine" "$run_words
$test_words" "$out"

deps 1000 "$tools:$with_sudo" --list
expect_lines "--list with no list named (run and test)" "$run_words
$test_words" "$out"

# Installing on the bare machine: as a user through sudo, as root without it.
deps 1000 "$tools:$with_sudo" run
expected_install="apt-get install -y -qq --no-install-recommends $(flat "$run_words")"
expect_lines "run as a user on a bare machine" "sudo apt-get update -qq
apt-get update -qq
sudo ${expected_install}
${expected_install}" "$(cat "$log")"
[ "$code" -eq 0 ] || fail "run as a user on a bare machine ended with $code: $err"

deps 0 "$tools:$with_sudo" run test
expect_lines "run test as root on a bare machine" "apt-get update -qq
apt-get install -y -qq --no-install-recommends $(flat "$run_words") $(flat "$test_words")" "$(cat "$log")"

deps 1000 "$tools" run
[ "$code" -eq 1 ] || fail "a user without sudo: ended with $code, not 1"
grep -q 'run as root' <<<"$err" || fail "a user without sudo is not told to run as root: $err"
[ -s "$log" ] && fail "a user without sudo: apt-get was called: $(cat "$log")"

# A machine that has some of it. A package removed with its configuration
# kept, or left unpacked by a broken installation, is known to dpkg-query,
# whose -W then succeeds, but it is not installed.
{
    echo "fonts-wine installed"
    echo "cmake config-files"
    echo "ninja-build not-installed"
    echo "pkg-config unpacked"
    echo "librsvg2-bin installed"
} >"$db"
deps 1000 "$tools:$with_sudo" --list run
expect_lines "--list run with fonts-wine and librsvg2-bin installed, cmake's configuration left" \
    "$(grep -vxF -e fonts-wine -e librsvg2-bin <<<"$run_words")" "$out"
deps 0 "$tools:$with_sudo" run
expect_lines "run as root with fonts-wine and librsvg2-bin installed" "apt-get update -qq
apt-get install -y -qq --no-install-recommends $(flat "$(grep -vxF -e fonts-wine -e librsvg2-bin <<<"$run_words")")" \
    "$(cat "$log")"

# A complete machine: nothing to list, nothing to install, sudo not needed.
{
    sed 's/$/ installed/' <<<"$run_words"
    sed 's/$/ installed/' <<<"$test_words"
} >"$db"
deps 1000 "$tools:$with_sudo" --list run test
expect_lines "--list run test on a complete machine" "" "$out"
deps 1000 "$tools" run test
[ "$code" -eq 0 ] || fail "run test on a complete machine, without sudo: ended with $code: $err"
[ -s "$log" ] && fail "run test on a complete machine asked for $(cat "$log")"

# A list that does not exist stops the script before anything is installed.
: >"$db"
deps 0 "$tools:$with_sudo" run tset
[ "$code" -eq 2 ] || fail "an unknown list: ended with $code, not 2"
grep -q 'no package list' <<<"$err" || fail "an unknown list is not named: $err"
[ -s "$log" ] && fail "an unknown list: apt-get was called: $(cat "$log")"

exit $status
