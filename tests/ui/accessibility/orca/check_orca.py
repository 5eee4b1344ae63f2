# SPDX-License-Identifier: MIT
"""What Orca speaks while a user works the program with the keyboard only.

Orca, speech-dispatcher (writing what it would say to a file), an X server, a
window manager and the program run on a desktop of the test's own (see
orca_session.py); the keys of each step below are pressed, and the speech
that follows must hold every text the step expects, within a time limit.
Exits non-zero, naming every step that failed and what was heard then.

    check_orca.py [--late] PROGRAM LOCALE LOGS [LOCPATH]

LOCALE is C or it_IT (Orca then speaks Italian, and the program reads and
writes numbers with a comma); LOGS is the folder that keeps this run's speech
and logs; LOCPATH holds the generated it_IT.UTF-8 where the system lacks it.
With --late the program is started first, while the desktop's accessibility
is off, and Orca after it. OMBRAFOT_ORCA_WAIT sets the limit of each wait in seconds (20).
The first step that fails ends the run, within that limit of the missing
speech. OMBRAFOT_ORCA_VOICE=N makes the speech module take as long as a
voice of N characters a second would (15 is espeak-ng's pace), for
measuring when a result is heard; the flat reviews are left out then.
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from orca_session import Desktop, SessionError, wait_until  # noqa: E402

INSIDE = "OMBRAFOT_ORCA_SESSION"

# What the runs differ in: Orca's language, and the program's decimal
# separator.
LOCALES = {
    "C": {"lang": "C.UTF-8", "speech": "en", "greeting": r"Screen reader on", "sep": "."},
    "it_IT": {"lang": "it_IT.UTF-8", "speech": "it", "greeting": r"Lettore schermo attivo", "sep": ","},
}

KEY_NAMES = {",": "comma", ".": "period", " ": "space"}


def typed(text):
    return [KEY_NAMES.get(c, c) for c in text]


def focused(label, value):
    """A field reached by focus: Orca speaks its label, its role, then its
    value, which must be whole ("10" for ISO 100 fails)."""
    return rf"{re.escape(label)} [^.]*\. {re.escape(value)}(?!\d|[,.]\d)"


def replace(text):
    """Selects a field's whole text and types TEXT over it."""
    return ["ctrl+a"] + (typed(text) if text else ["BackSpace"])


@dataclass
class Step:
    name: str
    keys: list
    expect: list  # patterns that must all be heard after the keys
    absent: list = field(default_factory=list)  # patterns that must not be
    # Patterns that must not reach the synthesizer, after speech-dispatcher's
    # symbol settings: a symbol read out by name.
    unsaid: list = field(default_factory=list)
    # Patterns the synthesizer must be handed: Orca's flat review reads the
    # window through its "say all", which its debug log does not show as
    # speech output.
    synthesized: list = field(default_factory=list)
    delay: int = 40  # milliseconds between the keys
    # The utterance whose delay after the keys is measured and printed (a
    # measure, not a check: with OMBRAFOT_ORCA_VOICE a delay beyond within
    # is reported as a failure of that measuring run).
    timed: str = ""
    within: float = 0.0
    # The speech is looked for from Orca's start on, not from the keys: for
    # what Orca says by itself as it starts.
    since_start: bool = False


# A colon or a slash read out by name, in Italian and in English.
SYMBOLS = [r"\bdue punti\b", r"\bbarra\b", r"\bcolon\b", r"\bslash\b"]

# Orca's flat review of the window, read whole: into flat review, then "say
# all" (the keypad's plus twice); the keypad's minus leaves it again. The
# plus also reaches the focused control: only where typing it changes
# nothing (an option button).
FLAT_REVIEW = ["KP_Subtract", "KP_Add", "KP_Add"]
# The review's last line, the time as the window shows it: a review step
# waits for it, so that the review's own reading (which reads the caption's
# symbols out) is over before the next step listens for symbols.
REVIEW_END = r"\b%s di secondo"

# The times, as said.
T388 = "un trecentottantottesimo di secondo"
T1553 = "un millecinquecentocinquantatreesimo di secondo"


def steps(sep):
    """The session, step by step: every result the user waits for must be
    heard, with what it is the result of."""

    def number(text):
        # A number in the locale's notation, whole: not part of a longer one.
        return r"(?<![\d/,.])" + re.escape(text.replace(".", sep)) + r"(?!\d|[,.]\d)"

    def result(caption, value):
        return re.escape(caption) + r"[^.]*?" + number(value)

    def only_time(time):
        # Any other time or error heard means a result spoken while the user
        # typed.
        return r"(?:Tempo di esposizione, (?!" + re.escape(time) + r")|Errore)"

    # Orca reads the multi-filter window's title and every label in it,
    # about thirty words, before a notification that belongs to the window.
    window_paragraph = r"Utility per calcolare il fattore"
    iso_wrong = r"Errore, ISO da 10 a 10000"

    return [
        # The main window: the fields and the results of typing in them.
        Step("moving to F/ speaks its label, its whole value 11 and its description in full", ["Tab"],
             [focused("F/", "11"), r"Focale diviso diametro dell'obiettivo"], [r"diam\."]),
        Step("moving back to ISO speaks its label and its whole value 100", ["shift+Tab"],
             [focused("ISO", "100")]),
        Step("typing ISO 400 speaks the new time once, after the last key, with no symbol read out",
             replace("400"), [r"Tempo di esposizione, " + T1553], [only_time(T1553)], SYMBOLS),
        Step("typing ISO 400 again speaks the same time again", replace("400"), [r"Tempo di esposizione, " + T1553]),
        # A slow typist, 700 ms a key, is waited for at the pace of the keys
        # from the second key on (the first has only the pace before it).
        Step("a slow typist, 700 ms a key, hears ISO 400's time after the last key",
             ["BackSpace"] * 3 + typed("400"), [r"Tempo di esposizione, " + T1553], delay=700),
        Step("typing on at that pace, ISO 100's time is heard once, and nothing between the keys",
             ["BackSpace"] * 3 + typed("100"), [r"Tempo di esposizione, " + T388],
             [only_time(T388), r"(?:notifica|notification).*(?:notifica|notification)"], delay=700),
        Step("emptying ISO speaks the error naming ISO and what it accepts", replace(""), [iso_wrong], [], SYMBOLS),
        Step("typing another wrong ISO speaks the error again", ["5"], [iso_wrong]),
        # Away and back in two steps: with both keys at once, a busy Orca can
        # take the return for a change of selection in the box it still
        # thinks has the focus, and read no focus at all.
        Step("leaving the wrong ISO for F/ speaks F/", ["Tab"], [focused("F/", "11")]),
        Step("coming back to the wrong ISO says its value is not valid", ["shift+Tab"],
             [r"ISO (?:testo|text)", r"Valore non valido, da 10 a 10000"]),
        Step("typing ISO 100 again speaks the time", replace("100"), [r"Tempo di esposizione, " + T388]),
        # The phases, chosen with the arrow keys.
        Step("moving to the phases speaks the selected phase in its group, first of two", ["Tab", "Tab"],
             [r"Sole in eclisse parziale", r"Eclisse < del 90%", r"\b1 di 2\b"]),
        # Flat review meets the advice of totality hidden first: Orca then
        # keeps what it read of it unless the program renews it.
        Step("flat review of the window in a partial phase reads the advice to use the filter", FLAT_REVIEW,
             [r"revisione piatta|flat review"], synthesized=[r"DEVI USARE IL FILTRO SOLARE", REVIEW_END % "388"],
             unsaid=[r"Fotografare senza filtro"]),
        Step("the next phase speaks its name and the new time", ["KP_Subtract", "Down"],
             [r"Eclisse > del 90 %", r"\b2 di 2\b", r"un centonovantaquattresimo di secondo"],
             timed=r"centonovantaquattresimo", within=2.0),
        Step("a total phase speaks its name, its group, its place, the advice and the new time", ["Down"],
             [r"Protuberanze", r"Sole in eclisse totale", r"\b1 di 6\b",
              r"Fotografare senza filtro\. Tempo di esposizione, un quattrocentonovantanovesimo di secondo"],
             [], SYMBOLS, timed=r"quattrocentonovantanovesimo", within=2.0),
        Step("flat review of the window in totality reads the advice that appeared", FLAT_REVIEW,
             [r"revisione piatta|flat review"],
             synthesized=[r"Esterno della corona Fotografare senza filtro", REVIEW_END % "499"]),
        Step("back to a partial phase speaks the filter advice, the density and the time",
             ["KP_Subtract", "Up"],
             [r"Eclisse > del 90 %", r"Devi usare il filtro solare\. ND del filtro, " + number("5") +
              r"\. Tempo di esposizione, un centonovantaquattresimo di secondo"], [], SYMBOLS,
             timed=r"Devi usare il filtro solare", within=2.0),
        Step("back to the first phase speaks its name and the time", ["Up"],
             [r"Eclisse < del 90%", r"Tempo di esposizione, " + T388], [r"Devi usare"]),
        # The filter's factor and its density.
        Step("moving to the factor speaks its label, its whole value 100000 and its description in full", ["Tab"],
             [focused("Fattore di esposizione in X", "100000"), r"Inserisci il fattore di esposizione del filtro"]),
        Step("typing factor 1000 speaks ND 3 and the new time once", replace("1000"),
             [result("ND", "3"), r"un trentottomilaottocentoquarantaduesimo di secondo"],
             [only_time("un trentottomilaottocentoquarantaduesimo di secondo")]),
        Step("a factor with decimals speaks its ND 0.49 in the locale's notation", replace("3" + sep + "16"),
             [result("ND", "0.49"), r"un dodicimilioniduecentonovantaduemilaottantesimo di secondo"]),
        Step("a factor of 0 speaks the error naming the factor", replace("0"),
             [r"Errore, fattore di esposizione in X da 1 a 1000000000"]),
        Step("typing factor 100000 again speaks ND 5 and the time", replace("100000"),
             [result("ND", "5"), r"Tempo di esposizione, " + T388]),
        # The multi-filter window.
        Step("the multi-filter button is named without its dots, and described in full", ["Tab"],
             [r"Se hai più filtri", r"con 2 o più filtri"], [r"punto", r"\bdots?\b", r"\.\.\.\.\.", r"fatt\."]),
        Step("Enter on it opens the multi-filter window on the first filter's whole value 100", ["Return"],
             [r"Calcolo della densità con più filtri", focused("Primo filtro", "100")]),
        Step("Enter after a new first filter speaks the factor 2000 and ND 3.3, and nothing else first",
             replace("200") + ["Return"],
             [result("Fattore di esposizione", "2000"), result("ND", "3.3")], [window_paragraph], SYMBOLS),
        Step("Enter with the first filter empty speaks the error naming the filter and what it accepts",
             replace("") + ["Return"], [r"Errore, primo filtro in X da 1 a 1000000"], [window_paragraph]),
        Step("Enter after the first filter is mended speaks the factor 2000 again", replace("200") + ["Return"],
             [result("Fattore di esposizione", "2000")], [window_paragraph]),
        Step("the scroll bar speaks its purpose, its value 2 and its range 2 to 8", ["Tab"],
             [r"Scegli il numero dei filtri da utilizzare\D*" + number("2"), r"\b2 a 8\b"]),
        Step("one more filter speaks the value 3 and the frame that comes into use", ["Down"],
             [number("3"), r"Filtri in uso 3, fino al terzo filtro"], [window_paragraph], SYMBOLS),
        Step("all eight filters speak the frame with the elided article", ["End"],
             [r"Filtri in uso 8, fino all'ottavo filtro"], [window_paragraph]),
        Step("back to two filters speaks the value 2 and the last frame in use", ["Home"],
             [number("2"), r"Filtri in uso 2, fino al secondo filtro"], [window_paragraph]),
        # The transfer: the main window's new factor, ND and time.
        Step("the transfer button speaks its name", ["shift+Tab", "shift+Tab", "shift+Tab"],
             [r"Trasferisci il fattore di esposizione in Ombrafot"]),
        Step("the transfer speaks the main window's new factor 2000, ND 3.3 and the time",
             ["Return"],
             [r"Win Ombrafot v1\.5", result("Fattore di esposizione in X", "2000"), result("ND", "3.3"),
              r"un diciannovemilaquattrocentoventunesimo di secondo"], [], SYMBOLS,
             timed=r"diciannovemilaquattrocentoventunesimo", within=2.0),
        # Leaving the program.
        Step("the exit button speaks its name", ["Tab"], [r"\bEsci\b", r"Chiudi l'applicazione"]),
        Step("Enter on it speaks the exit box's question", ["Return"], [r"Vuoi VERAMENTE uscire\?"]),
    ]


def seconds_of_day():
    now = datetime.datetime.now()
    return now.hour * 3600 + now.minute * 60 + now.second + now.microsecond / 1e6


class Run:
    def __init__(self, desktop, wait_limit):
        self.desktop = desktop
        self.wait_limit = wait_limit
        self.failed = []

    def check(self, step):
        speech = self.desktop.speech
        mark = (0, 0, 0) if step.since_start else speech.mark()
        started = time.monotonic()
        sent = seconds_of_day()
        sent_epoch = time.time()
        self.desktop.keys(step.keys, step.delay)
        # The wait for the speech starts once the last key is pressed.
        typed = time.monotonic() - started

        def missing():
            heard = speech.since(mark)
            synthesized = speech.synthesized_since(mark)
            return ([p for p in step.expect if not re.search(p, heard)]
                    + [p for p in step.synthesized if not re.search(p, synthesized)])

        try:
            wait_until("the step's speech", lambda: not missing(), self.wait_limit + typed)
        except SessionError:
            pass
        heard = speech.since(mark)
        absent = [m for p in step.absent for m in [re.search(p, heard)] if m]
        synthesized = speech.synthesized_since(mark)
        unsaid = [m for p in step.unsaid for m in [re.search(p, synthesized)] if m]
        left = missing()
        took = time.monotonic() - started
        late = ""
        if step.timed and not left:
            # When Orca sent the utterance, after the first key.
            when = next((at for at, text in speech.utterances(mark[0]) if at is not None
                         and re.search(step.timed, text)), None)
            if when is not None:
                print(f"     {step.timed!r} sent to speech {(when - sent) % 86400:.2f} s after the key")


            def handed():
                return next((at for at, text in speech.handed(mark) if re.search(step.timed, text)), None)

            try:
                at = wait_until("the result handed to the synthesizer", handed, self.wait_limit)
                heard_after = at - sent_epoch
                print(f"     {step.timed!r} handed to the synthesizer {heard_after:.2f} s after the key")
                if os.environ.get("OMBRAFOT_ORCA_VOICE") and heard_after > step.within:
                    late = f"handed to the synthesizer {heard_after:.2f} s after the key, more than {step.within:g} s"
            except SessionError:
                late = f"never handed to the synthesizer within {self.wait_limit:g} s"
        if not left and not absent and not unsaid and not late:
            print(f"ok   {step.name} ({took:.1f} s)")
            return True
        print(f"FAIL {step.name}")
        for pattern in left:
            print(f"       not heard within {self.wait_limit:g} s: {pattern}")
        for match in absent:
            print(f"       heard, and should not be: {match.group(0)!r}")
        for match in unsaid:
            print(f"       the synthesizer was handed, and should not be: {match.group(0)!r}")
        if late:
            print(f"       {step.timed!r} {late}")
        print(f"       heard: {heard!r}")
        print(f"       the synthesizer was handed: {synthesized!r}")
        self.failed.append(step.name)
        return False


def late_steps():
    """With Orca started after the program: the program must be reached all
    the same, from the first key on."""
    return [
        # Orca's start ends with a reading of the active window and of its
        # focused control, after the greeting; a user presses the first key
        # after hearing it, and so does the test. A key that reaches Orca
        # while its focus is still the window makes Orca 43 take the
        # control the key focused as its focus silently (the default
        # script's presentKeyboardEvent), and that control's focus event is
        # then not spoken: "F/" went unsaid after the first Tab, though the
        # program had told the focus.
        Step("Orca, started after the program, reads its window's title and ISO with its whole value 100",
             [], [r"Win Ombrafot v1\.5", focused("ISO", "100"), r"Sensibilità della pellicola"], since_start=True),
        Step("after Orca starts, moving to F/ speaks its label and its whole value 11", ["Tab"],
             [focused("F/", "11")]),
        Step("moving back to ISO speaks its label and its whole value 100", ["shift+Tab"],
             [focused("ISO", "100")]),
        Step("typing ISO 400 speaks the new time", replace("400"), [r"Tempo di esposizione, " + T1553]),
    ]


def inside(program, locale, work, locpath, late):
    wait_limit = float(os.environ.get("OMBRAFOT_ORCA_WAIT", "20"))
    settings = LOCALES[locale]
    desktop = Desktop(work, wait_limit)
    desktop.env["LANG"] = settings["lang"]
    desktop.env["LC_ALL"] = settings["lang"]
    desktop.env.pop("LANGUAGE", None)
    desktop.env.pop(INSIDE, None)
    if locpath:
        desktop.env["LOCPATH"] = locpath
    run = Run(desktop, wait_limit)
    started = time.monotonic()
    try:
        desktop.start_x()
        desktop.start_window_manager()
        desktop.start_speech(settings["speech"])
        if late:
            # The desktop's accessibility is still off when the program
            # starts, as on a desktop where Orca is started later.
            desktop.start_program([program], {"QT_QPA_PLATFORM": "xcb"})
            desktop.wait_for_window(r"^Win Ombrafot v1\.5$")
            if desktop.accessibility_enabled():
                raise SessionError("the desktop's accessibility was on before Orca started")
        desktop.start_orca(HERE, settings["greeting"])
        ready = time.monotonic()
        print(f"Orca ready after {ready - started:.1f} s")
        if late:
            table = late_steps()
        else:
            # The program is started as a user starts it with Orca running.
            desktop.start_program([program], {"QT_QPA_PLATFORM": "xcb"})
            table = [Step("the start speaks the window's title and ISO with its whole value 100", [],
                          [r"Win Ombrafot v1\.5", focused("ISO", "100"), r"Sensibilità della pellicola"])]
            table += steps(settings["sep"])
        # The first step that fails ends the run: the steps after it start
        # from a state they do not expect, and each would only wait out its
        # limit, so that the test would fail minutes after the fault.
        if os.environ.get("OMBRAFOT_ORCA_VOICE"):
            # At a voice's pace a review of the window is some 40 s of
            # speech: left out when measuring with one.
            kept = []
            for step in table:
                if step.synthesized:
                    continue
                if step.keys[:1] == ["KP_Subtract"] and not any(other.synthesized for other in kept[-1:]):
                    # The review it would leave was left out.
                    step = Step(**{**step.__dict__, "keys": step.keys[1:]})
                kept.append(step)
            table = kept
        for index, step in enumerate(table):
            if desktop.program_ended():
                run.failed.append(step.name)
                print(f"FAIL {step.name}\n       the program ended before it")
            elif run.check(step):
                continue
            for left in table[index + 1:]:
                print(f"not run: {left.name}")
            break
        if not run.failed and not late and not desktop.program_ended():
            desktop.keys(["Return"])
            try:
                wait_until("the program to end after OK in the exit box", desktop.program_ended, wait_limit)
            except SessionError as error:
                run.failed.append(str(error))
                print(f"FAIL {error}")
        if desktop.program_ended() and desktop.program.returncode != 0:
            run.failed.append("exit code")
            print(f"FAIL the program ended with exit code {desktop.program.returncode}")
    except (SessionError, subprocess.CalledProcessError) as error:
        run.failed.append(str(error))
        print(f"FAIL {error}")
    finally:
        desktop.stop()
    print(f"the session took {time.monotonic() - started:.1f} s")
    if run.failed:
        print(f"{len(run.failed)} failed: " + "; ".join(run.failed))
        return 1
    return 0


def outside(program, locale, logs, locpath, late):
    """Makes the private folders and starts the D-Bus session (the
    accessibility bus is started in it on demand) that the run lives in;
    keeps the run's speech and logs in LOGS."""
    work = tempfile.mkdtemp(prefix="ombrafot-orca-")
    os.chmod(work, 0o700)
    env = dict(os.environ)
    for name, folder in (("HOME", "home"), ("XDG_CONFIG_HOME", "config"), ("XDG_DATA_HOME", "data"),
                         ("XDG_CACHE_HOME", "cache"), ("XDG_RUNTIME_DIR", "runtime")):
        path = os.path.join(work, folder)
        os.mkdir(path, 0o700)
        env[name] = path
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    env[INSIDE] = "1"
    report = []
    try:
        # The steps' report is shown as it comes and kept with the logs.
        with subprocess.Popen(["dbus-run-session", "--", "/usr/bin/python3", "-u", os.path.abspath(__file__)]
                              + (["--late"] if late else []) + [program, locale, work, locpath or ""], env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace") as session:
            for line in session.stdout:
                sys.stdout.write(line)
                sys.stdout.flush()
                report.append(line)
        status = session.returncode
    finally:
        shutil.rmtree(logs, ignore_errors=True)
        os.makedirs(logs, exist_ok=True)
        with open(os.path.join(logs, "steps.log"), "w", encoding="utf-8") as kept:
            kept.writelines(report)
        for name in os.listdir(work):
            if name.endswith(".log"):
                shutil.copy(os.path.join(work, name), logs)
        shutil.rmtree(work, ignore_errors=True)
    if status != 0:
        print(f"--- what speech-dispatcher was asked to say (kept in {logs}):")
        with open(os.path.join(logs, "speech.log"), encoding="utf-8", errors="replace") if os.path.exists(
                os.path.join(logs, "speech.log")) else open(os.devnull) as speech:
            sys.stdout.write(speech.read())
    return status


def main():
    args = sys.argv[1:]
    late = bool(args) and args[0] == "--late"
    if late:
        args = args[1:]
    if len(args) not in (3, 4) or args[1] not in LOCALES:
        print(__doc__, file=sys.stderr)
        return 2
    program, locale, folder = args[:3]
    locpath = args[3] if len(args) == 4 else ""
    if os.environ.get(INSIDE):
        return inside(program, locale, folder, locpath, late)
    return outside(os.path.abspath(program), locale, os.path.abspath(folder), locpath, late)


if __name__ == "__main__":
    sys.exit(main())
