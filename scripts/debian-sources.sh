# SPDX-License-Identifier: MIT
# Sourced by the scripts that build Qt from Debian's own qt6-base source
# (windows.sh, web.sh): makes sure apt knows Debian's source packages, adding
# a deb-src entry copied from the machine's own Debian entries when it knows
# none yet.
#
#   . scripts/debian-sources.sh
#   ensure_debian_sources NAME     NAME prefixes its messages

# Runs a command as root: directly when root, otherwise through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Prints deb-src entries (deb822) for the machine's own Debian entries: the
# same URIs, suites, components and keyring as its "deb" entries of this
# release, with "Types: deb-src".
debian_source_entries() {
    local codename
    codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
    [ -n "$codename" ] || return 1
    local files=()
    [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
    for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && files+=("$f")
    done
    for f in "${files[@]}"; do
        case "$f" in
        *.sources)
            awk -v codename="$codename" '
                function flush() {
                    if (types ~ /(^| )deb( |$)/ && suites ~ ("(^| )" codename "(-[a-z]+)?( |$)") && enabled != "no")
                        printf "Types: deb-src\n%s\n\n", body
                    types = ""; suites = ""; enabled = ""; body = ""
                }
                /^[ \t]*#/ { next }
                /^[ \t]*$/ { flush(); next }
                {
                    field = tolower($1); sub(/:$/, "", field)
                    value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                    if (field == "types") { types = value; next }
                    if (field == "suites") suites = value
                    if (field == "enabled") enabled = tolower(value)
                    body = body (body == "" ? "" : "\n") $0
                }
                END { flush() }' "$f"
            ;;
        *)
            # One-line format: deb [options] uri suite component...
            awk -v codename="$codename" '
                $1 == "deb" {
                    options = ""; i = 2
                    if ($2 ~ /^\[/) {
                        while (i <= NF && $i !~ /\]$/) { options = options " " $i; i++ }
                        options = options " " $i; i++
                    }
                    uri = $i; suite = $(i + 1); comps = ""
                    for (j = i + 2; j <= NF; j++) comps = comps (comps == "" ? "" : " ") $j
                    if (suite !~ ("^" codename "(-[a-z]+|/updates)?$")) next
                    signed = ""
                    if (match(options, /signed-by=[^] ]+/)) signed = substr(options, RSTART + 10, RLENGTH - 10)
                    printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n", uri, suite, comps
                    if (signed != "") printf "Signed-By: %s\n", signed
                    print ""
                }' "$f"
            ;;
        esac
        echo
    done | cat -s
}

ensure_debian_sources() {
    local who="$1" entries
    if apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Package: qt6-base'; then
        return 0
    fi
    entries="$(debian_source_entries)"
    if [ -z "$entries" ]; then
        echo "${who}: no Debian entry in /etc/apt/sources.list* to copy a deb-src entry from" >&2
        return 1
    fi
    echo "${who}: adding source entries for Debian's packages" >&2
    printf '%s\n' "$entries" | as_root tee /etc/apt/sources.list.d/winombrafot-deb-src.sources >/dev/null
    as_root apt-get update -qq
}
