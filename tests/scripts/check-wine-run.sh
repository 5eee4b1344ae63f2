#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/wine-run.sh as CTest meets it, in a Wine folder of the test's own:
# programs started together on a prefix not yet made all run, and each
# one's output closes when it ends (CTest waits for that), again after the
# prefix's wineserver was stopped; a program's heap stays clear of the
# address Wine needs for itself; a program that fails passes its status back
# and says so; one that Wine cannot load shows Wine's own message.
#   check-wine-run.sh SOURCE_DIR QT_PREFIX QT_TEST_PROGRAM
set -uo pipefail

source_dir="$1"
qt="$2"
qt_program="$3"
wrapper="${source_dir}/scripts/wine-run.sh"
scratch="$(mktemp -d)"
wine_dir="${scratch}/wine"
cleanup() {
    [ -d "${wine_dir}/C" ] && WINEPREFIX="${wine_dir}/C" wineserver --kill >/dev/null 2>&1
    rm -rf "$scratch"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

# Starts the wrapper as CTest does, its output through a pipe, and leaves
# RUN.status when the wrapper ends and RUN.closed when its output closes.
start_run() {
    local run="$1"
    shift
    (
        {
            env -u LC_ALL LANG=C.UTF-8 "$wrapper" "$qt" "$wine_dir" "$@" </dev/null 2>&1
            echo $? >"${scratch}/${run}.status"
        } | cat >"${scratch}/${run}.out"
        touch "${scratch}/${run}.closed"
    ) &
}

# Waits for the runs to end, 120 s for all of them (a new prefix takes
# seconds), then for each one's output to close, a few seconds more at most.
check_runs() {
    local what="$1"
    shift
    local run deadline=$((SECONDS + 120))
    for run in "$@"; do
        while [ ! -f "${scratch}/${run}.status" ] && [ "$SECONDS" -lt "$deadline" ]; do
            sleep 0.1
        done
        if [ ! -f "${scratch}/${run}.status" ]; then
            fail "${what}: ${run} did not end within 120 s; its output: $(cat "${scratch}/${run}.out")"
            continue
        fi
        for _ in $(seq 100); do
            [ -f "${scratch}/${run}.closed" ] && break
            sleep 0.1
        done
        if [ ! -f "${scratch}/${run}.closed" ]; then
            fail "${what}: ${run} ended, but its output is still open 10 s later (held by a process it left)"
        fi
        status="$(cat "${scratch}/${run}.status")"
        # The wrapper's one line, as it makes the prefix, where the system
        # keeps the address space randomised.
        output="$(tr -d '\r' <"${scratch}/${run}.out" | grep -v '^wine-run.sh: this system refuses to turn off address randomisation')"
        if [ "$status" != 0 ] || [ "$output" != "${run}" ]; then
            fail "${what}: ${run} ended with status ${status}, printing '${output}'"
        fi
    done
}

# A new prefix, four programs at once.
for run in first second third fourth; do
    start_run "$run" cmd /c echo "$run"
done
check_runs "a new prefix" first second third fourth
[ -f "${wine_dir}/C/.ombrafot-ready" ] || fail "the prefix was not marked as made"

# The prefix's wineserver stopped: the next programs start another.
WINEPREFIX="${wine_dir}/C" wineserver --kill >/dev/null 2>&1
WINEPREFIX="${wine_dir}/C" timeout 60 wineserver --wait
for run in fifth sixth; do
    start_run "$run" cmd /c echo "$run"
done
check_runs "after the wineserver stopped" fifth sixth

# Wine maps the shared user data at 0x7ffe0000 as a program starts, and
# fails if the program's heap is already there; the kernel may start the heap
# anywhere in the GiB above Debian's Wine loader (0x7d000000) unless the run
# leaves the address space unrandomised. Three programs, their heaps seen
# while they run. Where the system refuses the personality change (a
# container's seccomp profile) the wrapper runs Wine randomised, and this
# check cannot hold; it is left out with the reason.
heap_samples="1 2 3"
if ! setarch "$(uname -m)" --addr-no-randomize true 2>/dev/null; then
    echo "left out: this system refuses to turn off address randomisation, so the heap check cannot hold"
    heap_samples=""
fi
for sample in $heap_samples; do
    env -u LC_ALL LANG=C.UTF-8 "$wrapper" "$qt" "$wine_dir" cmd /c "ping -n 3 127.0.0.1 >nul" \
        </dev/null >/dev/null 2>&1 &
    wrapper_pid=$!
    heap=""
    for _ in $(seq 100); do
        for pid in $(pgrep -P "$wrapper_pid"); do
            # Not the tools the wrapper runs first: Wine's loader only.
            [ "$(basename "$(readlink "/proc/${pid}/exe")")" = wine64 ] || continue
            heap="$(sed -n 's/^\([0-9a-f]*\)-\([0-9a-f]*\) .*\[heap\]$/\1 \2/p' "/proc/${pid}/maps" 2>/dev/null)"
        done
        [ -n "$heap" ] && break
        sleep 0.1
    done
    for _ in $(seq 600); do
        kill -0 "$wrapper_pid" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$wrapper_pid" 2>/dev/null; then
        fail "cmd /c ping -n 3 did not end within 60 s"
        kill "$wrapper_pid"
    fi
    wait "$wrapper_pid"
    if [ -z "$heap" ]; then
        fail "no heap seen in the program the wrapper started"
        continue
    fi
    read -r heap_start heap_end <<<"$heap"
    if [ $((16#${heap_end})) -gt $((16#7ffe0000)) ]; then
        fail "a program's heap ran from 0x${heap_start} to 0x${heap_end}: a randomised heap, which can cover 0x7ffe0000"
    fi
done

# A program that fails: its status comes back, with a line that says so.
timeout 120 env -u LC_ALL LANG=C.UTF-8 "$wrapper" "$qt" "$wine_dir" cmd /c exit 3 \
    >"${scratch}/exit.out" 2>"${scratch}/exit.err"
status=$?
[ "$status" = 3 ] || fail "cmd /c exit 3 ended with status ${status}"
grep -q '^wine-run\.sh: cmd ended with status 3 after [0-9.]* s in ' "${scratch}/exit.err" ||
    fail "a failing program's run does not say how it ended: $(cat "${scratch}/exit.err")"

# A program whose DLLs Wine cannot find (its Qt is not where the wrapper
# looks) fails at once; Wine says why, which it keeps to itself under
# WINEDEBUG=-all.
mkdir "${scratch}/no-qt"
timeout 120 env -u LC_ALL LANG=C.UTF-8 "$wrapper" "${scratch}/no-qt" "$wine_dir" "$qt_program" \
    >"${scratch}/load.out" 2>"${scratch}/load.err"
status=$?
[ "$status" != 0 ] || fail "$(basename "$qt_program") without its Qt ended with status 0"
grep -q 'err:module:import_dll Library Qt6Core\.dll .* not found' "${scratch}/load.err" ||
    fail "without its Qt, Wine's message is not shown: $(cat "${scratch}/load.err")"
grep -q "^wine-run\.sh: $(basename "$qt_program") ended with status ${status} after " "${scratch}/load.err" ||
    fail "without its Qt, the run does not say how it ended: $(cat "${scratch}/load.err")"

finish "wine-run.sh: a new prefix shared, a stopped server replaced, failures explained"
