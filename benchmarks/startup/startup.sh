#!/usr/bin/env bash
# Start-up time and peak memory of the program beside a bare Qt window.
#
#   startup.sh [--runs N] [--tsv FILE] BARE_WINDOW PROGRAM
#
# Starts the two builds alternately, N times each (default 15), headless.
# Both carry the first-paint watch: each ends itself right after its first
# frame and reports when that frame was painted and its peak resident memory.
# Time to first paint runs from just before the process is started to the end
# of that paint; it is also split where the application object runs its
# start-up functions (the libraries and the platform plugin loaded before,
# the fonts, the window and its painting after). Prints the median of each, and the program's over the
# bare window's; with --tsv, also writes the figures as tab-separated lines
# (measure, bare window, program, ratio) for scripts/bench.sh.
set -euo pipefail

runs=15
tsv=""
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
    *)
        break
        ;;
    esac
done
if [ $# -ne 2 ] || ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [--runs N] [--tsv FILE] BARE_WINDOW PROGRAM" >&2
    exit 2
fi
bare="$1"
program="$2"

runtime_dir="$(mktemp -d)"
trap 'rm -rf "$runtime_dir"' EXIT
chmod 700 "$runtime_dir"
export QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 XDG_RUNTIME_DIR="$runtime_dir"

# EPOCHREALTIME is read by bash itself, without starting a process, in
# microseconds like the watch's report.
now_us() {
    local t="$EPOCHREALTIME"
    echo "${t/[.,]/}"
}

# Runs one build once; prints "<microseconds to first paint> <peak kB>
# <microseconds to the application object>".
# expected_window is the class of the window that must have been painted.
measure() {
    local executable="$1" expected_window="$2"
    local start report window application painted rss
    start="$(now_us)"
    report="$("$executable" 2>/dev/null | grep '^ombrafot-startup ' || true)"
    if [ -z "$report" ]; then
        echo "$executable did not report its first paint" >&2
        return 1
    fi
    window="$(sed -n 's/.* window=\([^ ]*\).*/\1/p' <<<"$report")"
    application="$(sed -n 's/.* application_us=\([0-9-]*\).*/\1/p' <<<"$report")"
    painted="$(sed -n 's/.* first_paint_us=\([0-9-]*\).*/\1/p' <<<"$report")"
    rss="$(sed -n 's/.* peak_rss_kb=\([0-9]*\).*/\1/p' <<<"$report")"
    if [ "$window" != "$expected_window" ] || [ "$painted" -lt 0 ]; then
        echo "$executable painted '$window' first, expected '$expected_window'" >&2
        return 1
    fi
    echo "$((painted - start)) $rss $((application - start))"
}

median() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

bare_times=()
bare_rss=()
bare_loads=()
program_times=()
program_rss=()
program_loads=()
# One unmeasured start of each first, so that neither pays alone for a cold
# disk cache.
measure "$bare" QWidget >/dev/null
measure "$program" ombrafot::FrmEclisse >/dev/null
for ((i = 0; i < runs; i++)); do
    result="$(measure "$bare" QWidget)"
    read -r t m l <<<"$result"
    bare_times+=("$t")
    bare_rss+=("$m")
    bare_loads+=("$l")
    result="$(measure "$program" ombrafot::FrmEclisse)"
    read -r t m l <<<"$result"
    program_times+=("$t")
    program_rss+=("$m")
    program_loads+=("$l")
done

bare_time="$(printf '%s\n' "${bare_times[@]}" | median)"
program_time="$(printf '%s\n' "${program_times[@]}" | median)"
bare_mem="$(printf '%s\n' "${bare_rss[@]}" | median)"
program_mem="$(printf '%s\n' "${program_rss[@]}" | median)"
bare_load="$(printf '%s\n' "${bare_loads[@]}" | median)"
program_load="$(printf '%s\n' "${program_loads[@]}" | median)"

awk -v runs="$runs" -v bt="$bare_time" -v pt="$program_time" -v bm="$bare_mem" -v pm="$program_mem" \
    -v bl="$bare_load" -v pl="$program_load" -v tsv="$tsv" '
BEGIN {
    printf "Start-up, headless, median of %d alternating runs each\n", runs
    printf "%-36s %16s %16s %8s\n", "", "bare Qt window", "Win Ombrafot", "ratio"
    printf "%-36s %13.2f ms %13.2f ms %7.3fx\n", "time to first paint", bt / 1000, pt / 1000, pt / bt
    printf "%-36s %13.2f ms %13.2f ms %7.3fx\n", "  of which to the application object", bl / 1000, pl / 1000, pl / bl
    printf "%-36s %13.1f MB %13.1f MB %7.3fx\n", "peak resident memory", bm / 1024, pm / 1024, pm / bm
    if (tsv != "") {
        printf "startup_ms\t%.2f\t%.2f\t%.3f\n", bt / 1000, pt / 1000, pt / bt > tsv
        printf "load_ms\t%.2f\t%.2f\t%.3f\n", bl / 1000, pl / 1000, pl / bl >> tsv
        printf "peak_rss_mb\t%.1f\t%.1f\t%.3f\n", bm / 1024, pm / 1024, pm / bm >> tsv
    }
}'
