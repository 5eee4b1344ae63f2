# SPDX-License-Identifier: MIT
# What the scripts' checks share, sourced by each: a failed check is
# counted and said, and the run ends by saying how many failed.

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# Ends the run: status 1 after any failed check, else the message.
finish() {
    if [ "$failures" -ne 0 ]; then
        echo "${failures} check(s) failed" >&2
        exit 1
    fi
    echo "$*"
}
