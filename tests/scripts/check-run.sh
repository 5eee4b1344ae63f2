#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/run.sh as a newcomer meets it: without a display it stops at once
# with one sentence, having asked for no package and configured nothing; with
# one (a real X server, a Wayland socket, a remote X display's port) it
# installs the run list only, builds the program without the tests and the
# benchmarks, and starts it with its arguments unchanged and its exit status
# passed back. Stand-ins for dpkg-query, cmake and the program write down how
# they were called; nothing is installed or built.
#   check-run.sh SOURCE_DIR
set -uo pipefail

source_dir="$1"
script="${source_dir}/scripts/run.sh"
scratch="$(mktemp -d)"
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$scratch"
}
trap cleanup EXIT

. "$(dirname "${BASH_SOURCE[0]}")/checks.sh"

calls="${scratch}/calls"
build="${scratch}/build"
mkdir -p "${scratch}/bin" "${build}/app" "${scratch}/runtime"
printf '#!/bin/sh\necho "dpkg-query $*" >>"%s"\nprintf installed\n' "$calls" >"${scratch}/bin/dpkg-query"
printf '#!/bin/sh\necho "cmake $*" >>"%s"\n' "$calls" >"${scratch}/bin/cmake"
# The program: writes each argument on a line of its own, then ends with the
# status the test asks for.
cat >"${build}/app/winombrafot" <<EOF
#!/bin/sh
echo "program \$#" >>"$calls"
for argument in "\$@"; do
    printf 'argument %s\n' "\$argument" >>"$calls"
done
exit "\${FAKE_PROGRAM_STATUS:-0}"
EOF
chmod +x "${scratch}/bin/"* "${build}/app/winombrafot"

# run [NAME=VALUE...] [-- ARG...]: run.sh with only the environment given
# (and the stand-ins first on PATH), the program's arguments after --;
# sets code, and err to what it wrote on its standard error.
run() {
    local env=()
    while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
        env+=("$1")
        shift
    done
    [ "$#" -gt 0 ] && shift
    : >"$calls"
    env -i PATH="${scratch}/bin:/usr/bin:/bin" HOME="$scratch" OMBRAFOT_BUILD_DIR="$build" "${env[@]}" \
        bash "$script" "$@" >"${scratch}/out" 2>"${scratch}/err"
    code=$?
    err="$(cat "${scratch}/err")"
}

# A display number with neither a socket nor an X server behind it.
free_display=99
while [ -e "/tmp/.X11-unix/X${free_display}" ] || grep -q "@/tmp/.X11-unix/X${free_display}\$" /proc/net/unix; do
    free_display=$((free_display + 1))
done

# A Wayland socket, bound and left behind as a compositor's is while it runs,
# and a plain file by the name of another.
python3 -c 'import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "${scratch}/runtime/wayland-7"
: >"${scratch}/runtime/wayland-8"

# A real X server, for DISPLAY=:N.
fifo="${scratch}/xvfb-display"
mkfifo "$fifo"
Xvfb -displayfd 3 -nolisten tcp 3>"$fifo" 2>"${scratch}/xvfb.log" &
started+=($!)
xvfb_display=""
read -r -t 30 xvfb_display <"$fifo" || fail "Xvfb did not start: $(cat "${scratch}/xvfb.log")"

# A remote X display is a TCP port, 6000 plus its number: a listener on a
# port of the system's choosing stands for the server.
python3 -c '
import signal, socket
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen()
print(s.getsockname()[1], flush=True)
signal.pause()' >"${scratch}/port" &
listener=$!
started+=("$listener")
port=""
for _ in $(seq 300); do
    port="$(cat "${scratch}/port")"
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] && [ "$port" -ge 6000 ] ||
    fail "the TCP listener gave no port above 6000: '${port}'"
tcp_display="127.0.0.1:$((port - 6000)).0"

# Without a display: stopped at once, one sentence that says why and that
# nothing was done, and no package asked for, nothing configured. One case a
# line: its name, then its environment.
while IFS='|' read -r name env; do
    # shellcheck disable=SC2086
    run $env
    [ "$code" = 1 ] || fail "${name}: run.sh ended with ${code}, not 1"
    [ "$(wc -l <<<"$err")" = 1 ] && grep -q 'nothing was installed or built' <<<"$err" &&
        grep -q 'display' <<<"$err" || fail "${name}: run.sh did not say in one line why it stopped: ${err}"
    [ ! -s "$calls" ] || fail "${name}: run.sh went on: $(head -3 "$calls")"
done <<CASES
no display at all|X=1
an X display with no server behind it|DISPLAY=:${free_display}
a remote X display no server answers on|DISPLAY=127.0.0.1:${free_display}
a DISPLAY that names no display|DISPLAY=nonsense
a Wayland socket that is not there|XDG_RUNTIME_DIR=${scratch}/runtime WAYLAND_DISPLAY=wayland-9
a Wayland display that is a plain file|XDG_RUNTIME_DIR=${scratch}/runtime WAYLAND_DISPLAY=wayland-8
a Wayland display without XDG_RUNTIME_DIR|WAYLAND_DISPLAY=wayland-7
the X11 platform asked for on Wayland|QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${scratch}/runtime WAYLAND_DISPLAY=wayland-7
the Wayland platform asked for on X11|QT_QPA_PLATFORM=wayland DISPLAY=:${xvfb_display}
either platform asked for, neither there|QT_QPA_PLATFORM=wayland;xcb DISPLAY=:${free_display}
CASES

# With a display: the run list installed (dpkg-query asked about every
# package of it and of no other list), the program configured and built
# without the tests and the benchmarks, and started.
run_list="$(sed -e 's/#.*//' "${source_dir}/scripts/packages-run.txt" | tr -s ' \t' '\n' | sed '/^$/d' | sort)"
while IFS='|' read -r name env; do
    # shellcheck disable=SC2086
    run $env
    [ "$code" = 0 ] || fail "${name}: run.sh ended with ${code}: ${err}"
    asked="$(sed -n 's/^dpkg-query .* //p' "$calls" | sort)"
    [ "$asked" = "$run_list" ] || fail "${name}: the packages looked for are not the run list's: $(tr '\n' ' ' <<<"$asked")"
    configure="$(grep -E '^cmake -S ' "$calls")"
    for option in -DOMBRAFOT_BUILD_UI=ON -DBUILD_TESTING=OFF -DOMBRAFOT_BUILD_BENCHMARKS=OFF; do
        grep -qE -- " ${option}( |\$)" <<<"$configure" || fail "${name}: the configure lacks ${option}: ${configure}"
    done
    grep -qE "^cmake --build ${build}( |\$)" "$calls" || fail "${name}: run.sh did not build ${build}"
    grep -qx 'program 0' "$calls" || fail "${name}: the program was not started: $(cat "$calls")"
done <<CASES
an X server|DISPLAY=:${xvfb_display}
an X server, its screen named|DISPLAY=:${xvfb_display}.0
a remote X display|DISPLAY=${tcp_display}
a Wayland socket in XDG_RUNTIME_DIR|XDG_RUNTIME_DIR=${scratch}/runtime WAYLAND_DISPLAY=wayland-7
a Wayland socket by its path|WAYLAND_DISPLAY=${scratch}/runtime/wayland-7
the X11 platform on X11|QT_QPA_PLATFORM=xcb DISPLAY=:${xvfb_display}
the Wayland platform on Wayland|QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=${scratch}/runtime WAYLAND_DISPLAY=wayland-7
a platform that needs no display|QT_QPA_PLATFORM=offscreen
a platform with its options that needs no display|QT_QPA_PLATFORM=offscreen:fontengine=freetype
Wayland then X11 asked for, X11 there|QT_QPA_PLATFORM=wayland;xcb DISPLAY=:${xvfb_display}
CASES

# The program's arguments, every one as it was given, and its exit status.
arguments=(--lingua "due parole" "" '*' -- "-style=Fusion" "\$HOME")
run "DISPLAY=:${xvfb_display}" FAKE_PROGRAM_STATUS=3 -- "${arguments[@]}"
[ "$code" = 3 ] || fail "the program ended with 3 and run.sh with ${code}"
expected="program ${#arguments[@]}$(printf '\nargument %s' "${arguments[@]}")"
got="$(sed -n '/^program /,$p' "$calls")"
[ "$got" = "$expected" ] || fail "the arguments did not reach the program unchanged: expected
${expected}
but got
${got}"

# The remote display's server gone: run.sh stops again.
kill "$listener"
wait "$listener" 2>/dev/null
run "DISPLAY=${tcp_display}"
[ "$code" = 1 ] && [ ! -s "$calls" ] || fail "a remote X display whose server has gone: run.sh ended with ${code}"

finish "run.sh stops without a display and starts the program with its arguments"
