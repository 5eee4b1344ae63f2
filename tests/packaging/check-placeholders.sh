#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The warning cpack gives when a package would carry one of the project's
# placeholder values (cmake/OmbrafotPlaceholders.cmake), run on its own with
# the values a build hands to cpack: it must name exactly the settings that
# are still placeholders, and stay silent when every value is a real one.
#   check-placeholders.sh SOURCE_DIR
set -uo pipefail

script="$1/cmake/OmbrafotPlaceholders.cmake"
status=0

fail() {
    echo "FAIL: $*" >&2
    status=1
}

names=(CONTACT_EMAIL HOMEPAGE_URL SCREENSHOT_BASE_URL MAINTAINER APP_ID)

# check DESCRIPTION "EXPECTED NAMES" VALUE... (one value per name, in order)
check() {
    local description="$1" expected="$2"
    shift 2
    local values=("$@") defines=() i
    for i in "${!names[@]}"; do
        defines+=("-DCPACK_OMBRAFOT_${names[$i]}=${values[$i]}")
    done
    local output
    output="$(cmake "${defines[@]}" -P "$script" 2>&1)"
    local named
    named="$(sed -n 's/^ *OMBRAFOT_\([A-Z_]*\) = .*/\1/p' <<<"$output" | tr '\n' ' ' | sed 's/ $//')"
    if [ "$named" != "$expected" ]; then
        echo "$output" >&2
        fail "${description}: the warning names '${named}', not '${expected}'"
    fi
    if [ -n "$expected" ] && ! grep -q '^CMake Warning' <<<"$output"; then
        fail "${description}: placeholders are listed without a CMake warning"
    fi
    if [ -z "$expected" ] && [ -n "$output" ]; then
        echo "$output" >&2
        fail "${description}: real values still give output"
    fi
}

check "the project's defaults" "CONTACT_EMAIL HOMEPAGE_URL SCREENSHOT_BASE_URL MAINTAINER APP_ID" \
    "ombrafot@example.org" "https://example.org/winombrafot" "https://example.org/winombrafot/docs" \
    "The Win Ombrafot developers <ombrafot@example.org>" "org.example.WinOmbrafot"
check "every value set" "" \
    "mario.rossi@fotoastro.invalid" "https://fotoastro.invalid/winombrafot" "https://fotoastro.invalid/winombrafot/docs" \
    "Mario Rossi <mario.rossi@fotoastro.invalid>" "it.fotoastro.WinOmbrafot"
# A build folder reconfigured with a new address and home page keeps the
# maintainer and the screenshot address it first derived from the defaults.
check "the derived values left behind" "SCREENSHOT_BASE_URL MAINTAINER" \
    "mario.rossi@fotoastro.invalid" "https://fotoastro.invalid/winombrafot" "https://example.org/winombrafot/docs" \
    "The Win Ombrafot developers <ombrafot@example.org>" "it.fotoastro.WinOmbrafot"
check "subdomains and other reserved domains" "CONTACT_EMAIL HOMEPAGE_URL APP_ID" \
    "foto@mail.example.com" "http://www.example.net/" "https://fotoastro.invalid/docs" \
    "Mario Rossi <mario.rossi@fotoastro.invalid>" "com.example.Ombrafot"
check "names that only contain the word" "" \
    "mario@myexample.org" "https://example.organic.it/winombrafot" "https://fotoastro.invalid/example.org-mirror" \
    "Example Org <posta@counterexample.net>" "org.examples.WinOmbrafot"
# A hyphen belongs to the name: my-example.org is somebody's real domain.
check "a hyphen before the word" "" \
    "someone@my-example.org" "https://my-example.org/winombrafot" "https://www.foto-example.net/docs" \
    "Mario Rossi <someone@my-example.org>" "it.fotoastro.WinOmbrafot"

exit $status
