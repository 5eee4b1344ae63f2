#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the benchmarks and prints the program's figures beside the floor
# (the same work done by bare Qt controls, or a bare Qt window) and the
# targets.
#
#   scripts/bench.sh [--repetitions N] [--runs N]
#   scripts/bench.sh --callgrind BENCHMARK|startup|startup-bare [--platform xcb|wayland|offscreen]
#
# --repetitions: how many times each Google Benchmark is repeated; its median
#                is reported (default 10).
# --runs:        how many times the start-up benchmark starts each program
#                (default 15, at least 10 for a figure worth quoting).
# --callgrind:    instead of the figures, counts the instructions of one
#                benchmark (a regular expression on its name, as listed in the
#                figures) or of the program's start-up (startup; startup-bare
#                for the bare window's) under valgrind's callgrind, which
#                repeats exactly on a noisy machine, and prints the costliest
#                functions, callees included. A start-up is counted on an X
#                server of its own (--platform to choose another display).
# Start-up is measured on an X server (Xvfb, Qt's xcb platform: the main
# figure), on a Wayland compositor (weston, headless) and on Qt's offscreen
# platform, each display started for the run (benchmarks/startup/display.sh),
# the Windows program under Wine on an X server, and the program in Chromium
# (built for WebAssembly, beside a bare Qt window built the same way).
# The build goes to ./build-bench (or $OMBRAFOT_BENCH_BUILD_DIR), optimised as
# the program is shipped (RelWithDebInfo), so that callgrind can name lines.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${OMBRAFOT_BENCH_BUILD_DIR:-${root}/build-bench}"

repetitions=10
runs=15
profile=""
platform=xcb
while [ $# -gt 0 ]; do
    case "$1" in
    --repetitions)
        repetitions="$2"
        shift 2
        ;;
    --runs)
        runs="$2"
        shift 2
        ;;
    --callgrind)
        profile="$2"
        shift 2
        ;;
    --platform)
        platform="$2"
        shift 2
        ;;
    *)
        echo "usage: $0 [--repetitions N] [--runs N] | --callgrind BENCHMARK|startup|startup-bare [--platform P]" >&2
        exit 2
        ;;
    esac
done

"${root}/scripts/install-deps.sh" run test
OMBRAFOT_BUILD_DIR="$build" CMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-RelWithDebInfo}" \
    "${root}/scripts/build.sh" -DBUILD_TESTING=OFF -DOMBRAFOT_BUILD_BENCHMARKS=ON >/dev/null

results="$(mktemp -d)"
trap 'rm -rf "$results"' EXIT
mkdir -m 700 "${results}/runtime"
export QT_QPA_PLATFORM=offscreen QT_ENABLE_HIGHDPI_SCALING=0 QT_FONT_DPI=96 XDG_RUNTIME_DIR="${results}/runtime"

if [ -n "$profile" ]; then
    out="${build}/callgrind.out"
    if [ "$profile" = startup ] || [ "$profile" = startup-bare ]; then
        if [ "$profile" = startup ]; then
            command=("${build}/benchmarks/startup/ombrafot_bench_winombrafot")
        else
            command=("${build}/benchmarks/startup/ombrafot_bench_barewindow")
        fi
        display="${root}/benchmarks/startup/display.sh"
        trap '"$display" stop "${results}/display"; rm -rf "$results"' EXIT
        "$display" "$platform" "${results}/display" >"${results}/display.env"
        # shellcheck disable=SC1091
        source "${results}/display.env"
        echo "Start-up on ${platform}"
    else
        command=()
        for executable in core/ombrafot_bench_core windows/ombrafot_bench_windows; do
            if "${build}/benchmarks/${executable}" --benchmark_list_tests=true --benchmark_filter="$profile" 2>/dev/null |
                grep -q .; then
                command=("${build}/benchmarks/${executable}" --benchmark_filter="$profile" --benchmark_min_time=0.2)
                break
            fi
        done
        if [ "${#command[@]}" -eq 0 ]; then
            echo "no benchmark matches '$profile'" >&2
            exit 2
        fi
    fi
    valgrind --tool=callgrind --callgrind-out-file="$out" "${command[@]}" 2>/dev/null
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | sed -n '/PROGRAM TOTALS/,$p' | head -40
    echo
    echo "Full profile: callgrind_annotate --inclusive=yes --tree=calling $out"
    exit 0
fi

run_benchmark() {
    local name="$1"
    echo "== ${name}"
    "${build}/benchmarks/${name}" \
        --benchmark_repetitions="$repetitions" \
        --benchmark_enable_random_interleaving=true \
        --benchmark_min_warmup_time=0.05 \
        --benchmark_report_aggregates_only=true \
        --benchmark_display_aggregates_only=true \
        --benchmark_out="${results}/${name##*/}.csv" \
        --benchmark_out_format=csv 2>/dev/null | grep -vE '_(mean|stddev|cv) ' || true
    echo
}

run_benchmark core/ombrafot_bench_core
run_benchmark windows/ombrafot_bench_windows
for display in xcb wayland offscreen; do
    echo "== start-up, ${display}"
    "${root}/benchmarks/startup/startup.sh" --runs "$runs" --platform "$display" --tsv "${results}/startup-${display}.tsv" \
        "${build}/benchmarks/startup/ombrafot_bench_barewindow" "${build}/benchmarks/startup/ombrafot_bench_winombrafot"
    echo
done
# The Windows program under Wine (benchmarks/wine/startup-wine.sh; the first
# run builds Qt for Windows, see scripts/windows.sh); OMBRAFOT_SKIP_WINDOWS=1
# leaves it out.
if [ -z "${OMBRAFOT_SKIP_WINDOWS:-}" ]; then
    echo "== start-up, the Windows program under Wine, on X"
    "${root}/benchmarks/wine/startup-wine.sh" --runs "$runs" --tsv "${results}/startup-wine.tsv"
    echo
fi

# The program in Chromium, beside the bare Qt window built for WebAssembly
# the same way (benchmarks/web/startup-web.mjs): the first frame from
# navigation and the .wasm's size. The first run builds Qt for WebAssembly
# (see scripts/web.sh); OMBRAFOT_SKIP_WEB=1 leaves it out.
if [ -z "${OMBRAFOT_SKIP_WEB:-}" ]; then
    echo "== first frame in Chromium, the program built for the web"
    web_build="${OMBRAFOT_WEB_BUILD_DIR:-${root}/build-web}"
    OMBRAFOT_WEB_BUILD_DIR="$web_build" "${root}/scripts/web.sh" --build-only 2>"${results}/web-build.log" ||
        { cat "${results}/web-build.log" >&2; exit 1; }
    OMBRAFOT_WEB_NODE_MODULES="${web_build}/tests/web/node/node_modules" \
        node "${root}/benchmarks/web/startup-web.mjs" --runs "$runs" --tsv "${results}/startup-web.tsv" \
        "${web_build}/site-barewindow" "${web_build}/site"
    echo
fi

# The medians, one "name<TAB>nanoseconds" line per benchmark; with a single
# repetition there are no aggregates and the one run stands for its median.
cat "${results}"/*.csv | awk '
/^"/ {
    name = $0
    sub(/^"/, "", name)
    sub(/".*/, "", name)
    rest = $0
    sub(/^"[^"]*",/, "", rest)
    split(rest, f, ",")
    scale = f[4] == "us" ? 1000 : f[4] == "ms" ? 1000000 : f[4] == "s" ? 1000000000 : 1
    if (name ~ /_median$/) {
        sub(/_median$/, "", name)
        median[name] = f[2] * scale
    } else if (name !~ /_(mean|stddev|cv)$/) {
        single[name] = f[2] * scale
    }
}
END {
    for (name in single) if (!(name in median)) median[name] = single[name]
    for (name in median) printf "%s\t%.1f\n", name, median[name]
}' >"${results}/medians.tsv"

# Timings depend on the machine and on whatever else it is doing.
model="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo 2>/dev/null | head -n 1)"
echo "Machine: ${model:-unknown processor}, $(nproc) cores, load average $(cut -d ' ' -f 1-3 /proc/loadavg 2>/dev/null) at the end of the run."
awk -F '\t' -v medians="${results}/medians.tsv" -v startup="${results}/startup-" -v reps="$repetitions" -v runs="$runs" '
function us(ns) { return ns == "" ? "n/a" : sprintf("%.2f µs", ns / 1000) }
function ns(v) { return v == "" ? "n/a" : sprintf("%.0f ns", v) }
function met(v, limit) { return v == "" ? "n/a" : v <= limit ? "yes" : "NO" }
function ratio(a, b) { return a != "" && b > 0 ? sprintf("%.2f×", a / b) : "" }
function row(what, ours, floor, r, target, verdict) {
    printf "| %s | %s | %s | %s | %s | %s |\n", what, ours, floor, r, target, verdict
}
function have(name) { if (!(name in m)) { print "missing benchmark: " name > "/dev/stderr"; missing = 1 } return m[name] }
BEGIN {
    while ((getline line < medians) > 0) { split(line, p, "\t"); m[p[1]] = p[2] }
    split("xcb wayland offscreen", displays, " ")
    for (d = 1; d <= 3; d++) {
        file = startup displays[d] ".tsv"
        while ((getline line < file) > 0) {
            split(line, p, "\t")
            s[displays[d], p[1], "bare"] = p[2]; s[displays[d], p[1], "ours"] = p[3]; s[displays[d], p[1], "ratio"] = p[4]
        }
    }

    printf "Medians: %d repetitions of each benchmark, %d start-ups of each program.\n\n", reps, runs
    print "| Measure | Win Ombrafot | Floor (bare Qt) | Ratio | Target | Met |"
    print "|---|---|---|---|---|---|"

    k = have("FrmEclisse/TxtISO keystroke to lblRisultato"); f = have("Floor/QLineEdit keystroke to QLabel")
    row("keystroke in TxtISO to lblRisultato", us(k), us(f) " (QLineEdit to QLabel)", ratio(k, f), "≤ 20 µs", met(k, 20000))
    k = have("FrmEclisse/TxtF keystroke to lblRisultato")
    row("keystroke in TxtF to lblRisultato", us(k), us(f), ratio(k, f), "≤ 20 µs", met(k, 20000))
    k = have("FrmEclisse/TxtX keystroke to lblRisultato")
    row("keystroke in TxtX to LblND and lblRisultato", us(k), us(f), ratio(k, f), "≤ 20 µs", met(k, 20000))
    k = have("FrmEclisse/TxtISO setText to lblRisultato")
    row("TxtISO setText to lblRisultato", us(k), "", "", "", "")
    k = have("FrmEclisse/TxtISO keystroke and repaint")
    row("keystroke in TxtISO, repainted", us(k), "", "", "", "")
    k = have("FrmEclisse/phase click to lblRisultato"); f = have("Floor/QRadioButton click to QLabel")
    row("phase click to lblRisultato", us(k), us(f) " (QRadioButton to QLabel)", ratio(k, f), "", "")
    row("FrmFiltri compute, 2 filters", us(have("FrmFiltri/compute/filters:2")), "", "", "", "")
    row("FrmFiltri compute, 8 filters", us(have("FrmFiltri/compute/filters:8")), "", "", "", "")
    row("FrmFiltri transfer to the main window", us(have("FrmFiltri/transfer/manual_time")), "", "", "", "")
    k = have("FrmEclisse/built and first painted"); f = have("Floor/bare window built and first painted")
    row("window built and first painted (warm)", us(k), us(f) " (bare window)", ratio(k, f), "", "")

    # The core benchmarks name the phases by their place in its table.
    n = split("OptEclParA OptEclParB OptProt OptCromosf OptBaily OptRing OptCoronaInterna OptCoronaEsterna", phases, " ")
    for (i = 1; i <= n; i++) {
        k = have("Core/ExposureTime/" (i - 1))
        row("core: exposure time and text, " phases[i], ns(k), "", "", "≤ 200 ns", met(k, 200))
    }
    row("core: FactorDensityText", ns(have("Core/FactorDensityText")), "", "", "", "")
    row("core: CombineFilters, 8 filters", ns(have("Core/CombineFilters/8")), "", "", "", "")
    row("core: TransferValues", ns(have("Core/TransferValues")), "", "", "", "")
    row("core: Check", ns(have("Core/Check")), "", "", "", "")

    for (d = 1; d <= 3; d++) {
        x = displays[d]
        r = s[x, "startup_ms", "ratio"]
        what = "start-up to first paint, " x
        if (x == "xcb") {
            row(what, s[x, "startup_ms", "ours"] " ms", s[x, "startup_ms", "bare"] " ms (bare window)", sprintf("%.2f×", r), "≤ 1.10×", r <= 1.10 ? "yes" : "NO")
            n = split("load_ms fonts_ms build_ms expose_ms paint_ms", parts, " ")
            split("process start to application object|application object to first widget|building the window, to its show event|show event to first paint event|painting the first frame", names, "|")
            for (i = 1; i <= n; i++) {
                row("start-up, xcb, part: " names[i], s[x, parts[i], "ours"] " ms", s[x, parts[i], "bare"] " ms", sprintf("%.2f×", s[x, parts[i], "ratio"]), "", "")
            }
        } else {
            row(what, s[x, "startup_ms", "ours"] " ms", s[x, "startup_ms", "bare"] " ms", sprintf("%.2f×", r), "", "")
        }
    }
    while ((getline line < (startup "wine.tsv")) > 0) {
        split(line, p, "\t"); w[p[1], "bare"] = p[2]; w[p[1], "ours"] = p[3]; w[p[1], "ratio"] = p[4]
    }
    if (("startup_ms", "ratio") in w) {
        r = w["startup_ms", "ratio"]
        row("start-up to first paint, Windows under Wine", w["startup_ms", "ours"] " ms", w["startup_ms", "bare"] " ms (bare window)", sprintf("%.2f×", r), "≤ 1.10×", r <= 1.10 ? "yes" : "NO")
        row("peak resident memory, Windows under Wine", w["peak_rss_mb", "ours"] " MB", w["peak_rss_mb", "bare"] " MB", sprintf("%.2f×", w["peak_rss_mb", "ratio"]), "", "")
    }
    while ((getline line < (startup "web.tsv")) > 0) {
        split(line, p, "\t"); b[p[1], "bare"] = p[2]; b[p[1], "ours"] = p[3]; b[p[1], "ratio"] = p[4]
    }
    if (("first_frame_ms", "ratio") in b) {
        r = b["first_frame_ms", "ratio"]
        row("first frame from navigation, Chromium", b["first_frame_ms", "ours"] " ms", b["first_frame_ms", "bare"] " ms (bare window)", sprintf("%.2f×", r), "≤ 1.05×", r <= 1.05 ? "yes" : "NO")
        r = b["wasm_brotli_bytes", "ratio"]
        row(".wasm with brotli -q 11", sprintf("%.2f MB", b["wasm_brotli_bytes", "ours"] / 1e6), sprintf("%.2f MB (bare window)", b["wasm_brotli_bytes", "bare"] / 1e6), sprintf("%.2f×", r), "≤ 1.10×", r <= 1.10 ? "yes" : "NO")
        row(".wasm with gzip level 9 (zlib)", sprintf("%.2f MB", b["wasm_gzip_bytes", "ours"] / 1e6), sprintf("%.2f MB", b["wasm_gzip_bytes", "bare"] / 1e6), sprintf("%.2f×", b["wasm_gzip_bytes", "ratio"]), "", "")
        row(".wasm", sprintf("%.2f MB", b["wasm_bytes", "ours"] / 1e6), sprintf("%.2f MB", b["wasm_bytes", "bare"] / 1e6), sprintf("%.2f×", b["wasm_bytes", "ratio"]), "", "")
    }
    for (d = 1; d <= 3; d++) {
        x = displays[d]
        r = s[x, "peak_rss_mb", "ratio"]
        what = "peak resident memory, " x
        if (x == "xcb") {
            row(what, s[x, "peak_rss_mb", "ours"] " MB", s[x, "peak_rss_mb", "bare"] " MB (bare window)", sprintf("%.2f×", r), "≤ 1.10×", r <= 1.10 ? "yes" : "NO")
        } else {
            row(what, s[x, "peak_rss_mb", "ours"] " MB", s[x, "peak_rss_mb", "bare"] " MB", sprintf("%.2f×", r), "", "")
        }
    }
    exit missing
}'
