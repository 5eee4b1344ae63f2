# SPDX-License-Identifier: MIT
"""A desktop of the test's own with Orca listening: an X server (Xvfb), a
window manager (openbox), speech-dispatcher, whose only output module writes
what it would say to a file, Orca, and the program, with keys pressed through
xdotool. Everything runs in the D-Bus session that check_orca.py starts, with
a private home, configuration, data, cache and runtime folder; everything
started here is stopped when the session ends, whatever the outcome.

Every wait polls and gives up after a limit.
"""

import os
import re
import select
import signal
import subprocess
import time

POLL = 0.05


class SessionError(Exception):
    pass


def wait_until(what, condition, limit):
    """Polls CONDITION until it returns a true value, which is returned; raises
    SessionError after LIMIT seconds."""
    deadline = time.monotonic() + limit
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise SessionError(f"gave up after {limit:g} s waiting for {what}")
        time.sleep(POLL)


def normalized(lines):
    # The speech module is handed a message in chunks, cut at punctuation;
    # what the user hears is the chunks in a row.
    return re.sub(r"\s+", " ", " ".join(lines)).strip()


# One utterance in Orca's debug file; its text can run over several lines.
ORCA_UTTERANCE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: "
                            r"'((?:(?!\n\d\d:\d\d:\d\d\.\d+ - ).)*?)'\s*\[?\{[^{}\n]*\}\]?[ \t]*$", re.M | re.S)


class SpeechLog:
    """What Orca handed to speech, from Orca's own debug file (one utterance a
    line, with the time Orca sent it), and what speech-dispatcher's output
    module was then asked to say, one chunk a line: that is the text the
    synthesizer gets, after speech-dispatcher's symbol settings."""

    def __init__(self, path, orca_debug):
        self.path = path
        # When each chunk was handed over, one a line (kept with the logs).
        self.times = os.path.join(os.path.dirname(path), "speech-times.log")
        self.orca_debug = orca_debug

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                return log.read().splitlines()
        except FileNotFoundError:
            return []

    def handed(self, mark=(0, 0, 0)):
        """(epoch seconds, text) of each chunk the synthesizer was handed
        since MARK."""
        try:
            with open(self.times, encoding="utf-8", errors="replace") as times:
                entries = [line.rstrip("\n").split(" ", 1) for line in times][mark[2]:]
        except FileNotFoundError:
            return []
        return [(float(entry[0]), entry[1] if len(entry) > 1 else "") for entry in entries]

    def orca_lines(self):
        """Each utterance Orca sent, as its debug file has it."""
        try:
            with open(self.orca_debug, encoding="utf-8", errors="replace") as log:
                return [match.group(0) for match in ORCA_UTTERANCE.finditer(log.read())]
        except FileNotFoundError:
            return []

    def utterances(self, mark=0):
        """(seconds since midnight, text) of each utterance Orca sent since
        MARK."""
        said = []
        for entry in self.orca_lines()[mark:]:
            hours, minutes, seconds, text = ORCA_UTTERANCE.match(entry).groups()
            said.append((int(hours) * 3600 + int(minutes) * 60 + float(seconds), text))
        return said

    def mark(self):
        return len(self.orca_lines()), len(self.lines()), len(self.handed())

    def since(self, mark):
        """What Orca handed to speech since MARK, in a row."""
        return normalized(text for _, text in self.utterances(mark[0] if isinstance(mark, tuple) else mark))

    def synthesized_since(self, mark):
        """What the synthesizer was handed since MARK, in a row."""
        return normalized(self.lines()[mark[1]:])


def system_symbol_settings(path="/etc/speech-dispatcher/speechd.conf"):
    """The system's settings for reading symbols (Debian's: every symbol
    file, processed by the server), so that the synthesizer is handed what it
    is handed on a user's desktop: "due punti" for a colon, "barra" for a
    slash, at Orca's punctuation level."""
    try:
        with open(path, encoding="utf-8", errors="replace") as conf:
            return "".join(line for line in conf if re.match(r"\s*Symbols", line))
    except FileNotFoundError:
        return ""


class Desktop:
    def __init__(self, work, wait_limit):
        self.work = work
        self.wait_limit = wait_limit
        self.processes = []
        self.env = dict(os.environ)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("QT_QPA_PLATFORM", None)
        self.speech = SpeechLog(os.path.join(work, "speech.log"), os.path.join(work, "orca-debug.log"))
        self.program = None

    def log(self, name):
        return open(os.path.join(self.work, name), "wb")

    def spawn(self, name, command, env=None):
        with self.log(name + ".log") as out:
            process = subprocess.Popen(command, env=env or self.env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        self.processes.append((name, process))
        return process

    def running(self, process, name):
        if process.poll() is not None:
            raise SessionError(f"{name} ended with exit code {process.returncode} (see {name}.log)")

    def start_x(self):
        # Xvfb picks a free display and writes its number to the descriptor.
        reader, writer = os.pipe()
        with self.log("xvfb.log") as out:
            process = subprocess.Popen(
                ["Xvfb", "-displayfd", str(writer), "-screen", "0", "1280x1024x24", "-dpi", "96", "-nolisten", "tcp"],
                env=self.env, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT, pass_fds=(writer,),
                start_new_session=True)
        self.processes.append(("xvfb", process))
        self.xvfb = process
        os.close(writer)
        number = b""
        deadline = time.monotonic() + self.wait_limit
        while not number.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([reader], [], [], left)[0]:
                os.close(reader)
                raise SessionError("Xvfb did not report its display")
            chunk = os.read(reader, 16)
            if not chunk:
                os.close(reader)
                raise SessionError("Xvfb ended before reporting its display (see xvfb.log)")
            number += chunk
        os.close(reader)
        self.env["DISPLAY"] = ":" + number.decode().strip()

        # Under load a client started at once was seen to be refused the
        # display ("Failed to open the display"); wait until it takes one.
        def taking_connections():
            self.running(process, "Xvfb")
            return subprocess.run(["xprop", "-root", "_NET_SUPPORTED"], env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True).returncode == 0

        wait_until("the X server to take connections", taking_connections, self.wait_limit)

    def start_window_manager(self):
        # On a loaded machine openbox was now and then refused the display
        # that had just answered another client ("Failed to open the
        # display") and ended at once; it is started again then, three times
        # at most, while the X server lives.
        for _ in range(3):
            process = self.spawn("openbox", ["openbox", "--sm-disable"])

            def announced():
                if process.poll() is not None:
                    return "ended"
                check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
                                       capture_output=True, text=True)
                return "window id" in check.stdout

            if wait_until("the window manager", announced, self.wait_limit) is True:
                return
            self.running(self.xvfb, "Xvfb")
        raise SessionError(f"openbox ended with exit code {process.returncode} three times (see openbox.log)")

    def start_speech(self, language):
        """speech-dispatcher with one output module, the generic one, whose
        synthesizer command appends each chunk of text to speech.log. No
        sound device: ALSA's null device takes the audio the module never
        makes."""
        home = self.env["HOME"]
        config = os.path.join(self.env["XDG_CONFIG_HOME"], "speech-dispatcher")
        os.makedirs(os.path.join(config, "modules"), exist_ok=True)
        with open(os.path.join(home, ".asoundrc"), "w", encoding="utf-8") as asound:
            asound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
        with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as conf:
            conf.write(f'LogLevel 3\nLogDir "{self.work}"\nAudioOutputMethod "alsa"\n'
                       'AddModule "textlog" "sd_generic" "textlog.conf"\nDefaultModule textlog\n'
                       f'DefaultLanguage "{language}"\n' + system_symbol_settings())
        # Each chunk is written with the time it was handed over. With
        # OMBRAFOT_ORCA_VOICE (characters a second, 15 is espeak-ng's
        # default pace) the module then takes as long as a voice would to
        # say it, so that later speech waits behind it or interrupts it as
        # it would a real voice: for measuring what is heard when.
        rate = os.environ.get("OMBRAFOT_ORCA_VOICE", "")
        script = os.path.join(self.work, "speak.sh")
        with open(script, "w", encoding="utf-8") as speak:
            speak.write(f"printf '%s\\n' \"$1\" >> '{self.speech.path}'\n"
                        f"printf '%s %s\\n' \"$(date +%s.%N)\" \"$(printf '%s' \"$1\" | tr '\\n' ' ')\""
                        f" >> '{self.speech.times}'\n")
            if rate:
                speak.write(f"sleep \"$(awk -v n=\"${{#1}}\" 'BEGIN {{ print n / {float(rate)} }}')\"\n")
        with open(os.path.join(config, "modules", "textlog.conf"), "w", encoding="utf-8") as conf:
            # The module puts the text, its single quotes escaped, where
            # $DATA stands.
            conf.write(f"GenericExecuteSynth \"sh {script} \\'$DATA\\'\"\n"
                       'GenericLanguage "it" "it" "utf-8"\nGenericLanguage "en" "en" "utf-8"\n'
                       'AddVoice "it" "MALE1" "it"\nAddVoice "en" "MALE1" "en"\n'
                       f'DefaultVoice "{language}"\n')
        process = self.spawn("speech-dispatcher", ["speech-dispatcher", "--run-single", "--timeout", "0"])
        socket = os.path.join(self.env["XDG_RUNTIME_DIR"], "speech-dispatcher", "speechd.sock")

        def listening():
            self.running(process, "speech-dispatcher")
            return os.path.exists(socket)

        wait_until("speech-dispatcher's socket", listening, self.wait_limit)

    def start_orca(self, here, greeting):
        # Orca's own Python: an interpreter earlier on the PATH may lack the
        # GObject bindings.
        process = self.spawn("orca", ["/usr/bin/python3", os.path.join(here, "orca_launcher.py"),
                                      "--debug-file=" + self.speech.orca_debug])

        def greeted():
            self.running(process, "orca")
            return re.search(greeting, self.speech.since(0))

        wait_until(f"Orca's greeting {greeting!r}", greeted, self.wait_limit)
        wait_until("the desktop's accessibility to be switched on", self.accessibility_enabled, self.wait_limit)

    def accessibility_enabled(self):
        check = subprocess.run(
            ["dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.freedesktop.DBus.Properties.Get", "string:org.a11y.Status", "string:IsEnabled"],
            env=self.env, capture_output=True, text=True)
        return check.returncode == 0 and "true" in check.stdout

    def start_program(self, command, env):
        program_env = dict(self.env)
        program_env.update(env)
        self.program = self.spawn("program", command, env=program_env)

    def wait_for_window(self, title):
        def shown():
            self.running(self.program, "the program")
            found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], env=self.env,
                                   capture_output=True, text=True)
            return found.returncode == 0 and found.stdout.strip()

        wait_until(f"a window named {title!r}", shown, self.wait_limit)

    def program_ended(self):
        return self.program.poll() is not None

    def keys(self, keys, delay=40):
        """Presses KEYS, DELAY milliseconds apart: by default a fast typist's
        pace."""
        if not keys:
            return
        if self.program is not None:
            self.running(self.program, "the program")
        subprocess.run(["xdotool", "key", "--delay", str(delay)] + list(keys), env=self.env, check=True,
                       capture_output=True)

    def stop(self):
        # Each was started in a process group of its own, with whatever it
        # starts itself (speech-dispatcher's module and its shells).
        for _, process in reversed(self.processes):
            self.signal(process, signal.SIGTERM)
        deadline = time.monotonic() + 10
        for _, process in reversed(self.processes):
            try:
                process.wait(timeout=max(0.1, deadline - time.monotonic()))
            except subprocess.TimeoutExpired:
                self.signal(process, signal.SIGKILL)
                process.wait()

    @staticmethod
    def signal(process, number):
        try:
            os.killpg(process.pid, number)
        except ProcessLookupError:
            pass
