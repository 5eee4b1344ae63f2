#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs, from Debian's packages, what the named lists ask for and this
# machine does not have yet, and nothing when all of it is present:
#
#   install-deps.sh run          building and running the program
#   install-deps.sh run test     ... and the tests, hardening and benchmarks
#   install-deps.sh --list run   only prints what it would install
#
# Each list is scripts/packages-NAME.txt. As root it runs apt-get itself,
# otherwise through sudo.
#
# OMBRAFOT_DPKG_ADMINDIR, for the tests only, points dpkg-query at a package
# database of their own (a folder holding a dpkg status file) in place of
# the machine's; it changes what is read, never what is installed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

list_only=""
if [ "${1:-}" = "--list" ]; then
    list_only=1
    shift
fi
if [ "$#" -eq 0 ]; then
    set -- run test
fi

wanted=()
for name in "$@"; do
    list="${here}/packages-${name}.txt"
    if [ ! -f "$list" ]; then
        echo "install-deps.sh: no package list $list" >&2
        exit 2
    fi
    mapfile -t -O "${#wanted[@]}" wanted < <(sed -e 's/#.*//' "$list" | tr -s ' \t' '\n' | sed '/^$/d')
done

dpkg_query=(dpkg-query)
if [ -n "${OMBRAFOT_DPKG_ADMINDIR:-}" ]; then
    dpkg_query+=("--admindir=${OMBRAFOT_DPKG_ADMINDIR}")
fi

missing=()
for package in "${wanted[@]}"; do
    status="$("${dpkg_query[@]}" -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)"
    if [ "$status" != "installed" ]; then
        missing+=("$package")
    fi
done

if [ -n "$list_only" ]; then
    [ "${#missing[@]}" -eq 0 ] || printf '%s\n' "${missing[@]}"
    exit 0
fi
if [ "${#missing[@]}" -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "install-deps.sh: these packages are missing and sudo is not there: run as root" >&2
        echo "  apt-get install ${missing[*]}" >&2
        exit 1
    fi
    sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
