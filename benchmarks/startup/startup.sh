#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and peak memory of the program beside a bare Qt window.
#
#   startup.sh [--runs N] [--tsv FILE] [--platform xcb|wayland|offscreen] BARE_WINDOW PROGRAM
#
# Starts the two builds alternately, N times each (default 15), on a display
# of their own: an X server (Xvfb, Qt's xcb platform, as users on X11 run
# it; the default), a Wayland compositor (weston, headless) or Qt's
# offscreen platform, which draws into memory and talks to no server.
# Both carry the first-paint watch: each ends itself right after its first
# frame and reports the milestones of its start-up and its peak resident
# memory. Time to first paint runs from just before the process is started to
# the end of that frame; it is also split at the milestones, so that a
# difference from the bare window can be placed. Prints the median of each
# figure (the medians of the parts need not add up to the median of the
# whole) and the program's over the bare window's; with --tsv, also writes
# them as tab-separated lines (measure, bare window, program, ratio) for
# scripts/bench.sh.
set -euo pipefail

runs=15
tsv=""
platform=xcb
while [ $# -gt 0 ]; do
    case "$1" in
    --runs)
        runs="$2"
        shift 2
        ;;
    --tsv)
        tsv="$2"
        shift 2
        ;;
    --platform)
        platform="$2"
        shift 2
        ;;
    *)
        break
        ;;
    esac
done
if [ $# -ne 2 ] || ! [[ "$runs" =~ ^[1-9][0-9]*$ ]] || ! [[ "$platform" =~ ^(xcb|wayland|offscreen)$ ]]; then
    echo "usage: $0 [--runs N] [--tsv FILE] [--platform xcb|wayland|offscreen] BARE_WINDOW PROGRAM" >&2
    exit 2
fi
bare="$1"
program="$2"

display="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/display.sh"
work="$(mktemp -d)"
trap '"$display" stop "${work}/display"; rm -rf "$work"' EXIT
mkdir -m 700 "${work}/runtime"
export QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 XDG_RUNTIME_DIR="${work}/runtime"
"$display" "$platform" "${work}/display" >"${work}/display.env"
# shellcheck disable=SC1091
source "${work}/display.env"

# EPOCHREALTIME is read by bash itself, without starting a process, in
# microseconds like the watch's report.
now_us() {
    local t="$EPOCHREALTIME"
    echo "${t/[.,]/}"
}

field() {
    sed -n "s/.* $1=\\([0-9-]*\\).*/\\1/p" <<<"$2"
}

# Runs one build once and appends one line to FILE: the microseconds from the
# start to the first paint, then to each milestone in turn (to the
# application object, from it to the first widget, to the window shown, to
# its first paint event, to the end of that frame), then the peak memory in
# kB. expected_window is the class of the window that must have been painted.
measure() {
    local executable="$1" expected_window="$2" file="$3"
    local start report window
    start="$(now_us)"
    # A start that never paints (or never ends) is a failure, found here
    # within a minute rather than by whatever runs this script.
    report="$(timeout 60 "$executable" 2>/dev/null | grep '^ombrafot-startup ' || true)"
    window="$(sed -n 's/.* window=\([^ ]*\).*/\1/p' <<<"$report")"
    if [ -z "$report" ] || [ "$window" != "$expected_window" ]; then
        echo "$executable did not report a first paint of '$expected_window' within 60 s (reported: '${report}')" >&2
        return 1
    fi
    local application widgets shown paint painted rss
    application="$(field application_us "$report")"
    widgets="$(field widgets_us "$report")"
    shown="$(field shown_us "$report")"
    paint="$(field paint_us "$report")"
    painted="$(field first_paint_us "$report")"
    rss="$(field peak_rss_kb "$report")"
    for milestone in "$application" "$widgets" "$shown" "$paint" "$painted"; do
        if [ -z "$milestone" ] || [ "$milestone" -lt 0 ]; then
            echo "$executable reported a milestone it did not reach: ${report}" >&2
            return 1
        fi
    done
    echo "$((painted - start)) $((application - start)) $((widgets - application)) $((shown - widgets))" \
        "$((paint - shown)) $((painted - paint)) $rss" >>"$file"
}

# One unmeasured start of each first, so that neither pays alone for a cold
# disk cache.
measure "$bare" QWidget /dev/null
measure "$program" ombrafot::FrmEclisse /dev/null
for ((i = 0; i < runs; i++)); do
    measure "$bare" QWidget "${work}/bare"
    measure "$program" ombrafot::FrmEclisse "${work}/program"
done

# The median of each column.
medians() {
    awk '
    { for (c = 1; c <= NF; c++) v[c, NR] = $c; columns = NF }
    END {
        for (c = 1; c <= columns; c++) {
            n = 0
            for (r = 1; r <= NR; r++) s[++n] = v[c, r]
            for (i = 2; i <= n; i++) { x = s[i]; for (j = i - 1; j >= 1 && s[j] > x; j--) s[j + 1] = s[j]; s[j + 1] = x }
            printf "%s%s", (c > 1 ? " " : ""), (n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2)
        }
        print ""
    }' "$1"
}

awk -v runs="$runs" -v platform="$platform" -v bare="$(medians "${work}/bare")" -v program="$(medians "${work}/program")" -v tsv="$tsv" '
BEGIN {
    split(bare, b, " ")
    split(program, p, " ")
    split("startup_ms load_ms fonts_ms build_ms expose_ms paint_ms", keys, " ")
    split("time to first paint|  process start to application object|  application object to first widget|  building the window, to its show event|  show event to first paint event|  painting the first frame", names, "|")
    printf "Start-up on %s, median of %d alternating runs each\n", platform, runs
    printf "%-42s %16s %16s %8s\n", "", "bare Qt window", "Win Ombrafot", "ratio"
    if (tsv != "") printf "" > tsv
    for (i = 1; i <= 6; i++) {
        r = b[i] > 0 ? p[i] / b[i] : 0
        printf "%-42s %13.2f ms %13.2f ms %7.2fx\n", names[i], b[i] / 1000, p[i] / 1000, r
        if (tsv != "") printf "%s\t%.2f\t%.2f\t%.3f\n", keys[i], b[i] / 1000, p[i] / 1000, r >> tsv
    }
    printf "%-42s %13.1f MB %13.1f MB %7.2fx\n", "peak resident memory", b[7] / 1024, p[7] / 1024, p[7] / b[7]
    if (tsv != "") printf "peak_rss_mb\t%.1f\t%.1f\t%.3f\n", b[7] / 1024, p[7] / 1024, p[7] / b[7] >> tsv
}'
