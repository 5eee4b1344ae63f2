# SPDX-License-Identifier: MIT
"""What Orca reads: the program's accessible tree over AT-SPI, as a screen
reader sees it on a Linux desktop: names, descriptions, texts, the text
boxes' attribute runs (Orca reads a value up to the run's end), the phase
groups, the covered label's state and the notifications that carry the
results.

Run by run-atspi.sh inside a private D-Bus session with the AT-SPI bus and
the program started; exits non-zero, naming every difference, when a control
is not named, described or read as it should be, or when a result that
changes is not sent to the screen reader.
"""

import sys
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# Debian 12's Atspi marks get_action_name deprecated and offers no other name
# for it.
warnings.filterwarnings("ignore", category=DeprecationWarning)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, file=sys.stderr)


def application(name, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.1)
    return None


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.get_role_name() == role and node.get_name() == name:
            return node
    return None


def window(app, title, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        for i in range(app.get_child_count()):
            child = app.get_child_at_index(i)
            if child is not None and child.get_name() == title:
                return child
        time.sleep(0.1)
    return None


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def type_into(node, text):
    Atspi.EditableText.set_text_contents(node, text)


def expect_control(root, role, name, description, text=None):
    node = find(root, role, name)
    if node is None:
        fail(f"no {role} named {name!r}")
        return None
    if node.get_description() != description:
        fail(f"{role} {name!r} is described as {node.get_description()!r}, not {description!r}")
    if text is not None and text_of(node) != text:
        fail(f"{role} {name!r} holds {text_of(node)!r}, not {text!r}")
    return node


def expect_whole_run(node, name):
    """Orca cuts a text box's value where its attribute run ends."""
    if node is None:
        return
    count = Atspi.Text.get_character_count(node)
    for offset in sorted({0, max(count - 1, 0), count}):
        _, start, end = Atspi.Text.get_attribute_run(node, offset, False)
        if (start, end) != (0, count):
            fail(f"text {name!r}: the attribute run at {offset} goes from {start} to {end}, not 0 to {count}")


def showing(node):
    return node.get_state_set().contains(Atspi.StateType.SHOWING)


def on_screen(node):
    # What Orca asks before it reads an object in flat review.
    states = node.get_state_set()
    return states.contains(Atspi.StateType.SHOWING) and states.contains(Atspi.StateType.VISIBLE)


def toggle(node):
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i).lower() == "toggle":
            Atspi.Action.do_action(node, i)
            return
    fail(f"{node.get_name()!r} has no toggle action")


def press(node):
    for i in range(Atspi.Action.get_n_actions(node)):
        if Atspi.Action.get_action_name(node, i).lower() in ("press", "click"):
            Atspi.Action.do_action(node, i)
            return
    Atspi.Action.do_action(node, 0)


def wait_for(predicate, timeout=5.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)
        if predicate():
            return True
        time.sleep(0.05)
    return False


def main():
    app = application("winombrafot")
    if app is None:
        fail("the program never appeared on the AT-SPI bus")
        return
    main_window = window(app, "Win Ombrafot v1.5")
    if main_window is None:
        fail("no window named 'Win Ombrafot v1.5'")
        return
    if main_window.get_role_name() != "frame":
        fail(f"the main window is a {main_window.get_role_name()!r}, not a frame")

    iso = expect_control(main_window, "text", "ISO", "Sensibilità della pellicola", "100")
    expect_control(main_window, "text", "F/", "Focale diviso diametro dell'obiettivo", "11")
    expect_control(main_window, "text", "Fattore di esposizione in X",
                   "Inserisci il fattore di esposizione del filtro", "100000")
    expect_control(main_window, "push button", "Esci", "Chiudi l'applicazione")
    expect_control(main_window, "radio button", "Eclisse < del 90%", "1 di 2")
    # The result label is read by its name, which is its current text.
    expect_control(main_window, "label", "1/388 di secondo", "Questo è il tempo da impostare sulla fotocamera")
    expect_control(main_window, "label", "5", "Il fattore del filtro in Neutral Density")

    expect_whole_run(iso, "ISO")
    expect_whole_run(find(main_window, "text", "Fattore di esposizione in X"), "Fattore di esposizione in X")

    # The phases in their groups, named after the captions beside them.
    for group, phase in (("Sole in eclisse parziale", "Eclisse < del 90%"), ("Sole in eclisse totale", "Protuberanze")):
        panel = find(main_window, "panel", group)
        if panel is None:
            fail(f"no panel named {group!r}")
            continue
        if find(panel, "radio button", phase) is None:
            fail(f"the panel {group!r} holds no radio button {phase!r}")

    # Covered by the filter frame, the label is not reported as showing.
    covered = find(main_window, "label", "Fotografare senza filtro")
    if covered is not None and showing(covered):
        fail("'Fotografare senza filtro' is reported as showing beneath the filter frame")

    # A changed result reaches the screen reader as a change of the label's
    # name, with the new text, and once the input pauses as a notification
    # that comes into view: that is what Orca speaks.
    heard = []
    notified = []

    def on_name(event):
        heard.append((event.source.get_name(), event.type))

    def on_showing(event):
        # Orca speaks the labels inside a notification that comes into view.
        source = event.source
        if event.detail1 and source.get_role_name() == "notification":
            labels = [source.get_child_at_index(i) for i in range(source.get_child_count())]
            notified.append(" ".join(label.get_name() for label in labels if label is not None and showing(label)))

    listener = Atspi.EventListener.new(on_name)
    listener.register("object:property-change:accessible-name")
    shown = Atspi.EventListener.new(on_showing)
    shown.register("object:state-changed:showing")
    if iso is not None:
        type_into(iso, "200")
        if not wait_for(lambda: find(main_window, "label", "1/776 di secondo") is not None):
            fail("after ISO 200 no label reads '1/776 di secondo'")
        if not wait_for(lambda: any(name == "1/776 di secondo" for name, _ in heard)):
            fail(f"the new time was not sent as a name change (heard {heard})")
        if not wait_for(lambda: notified):
            fail("no notification came into view after ISO 200")
        elif notified != ["Tempo di esposizione, un settecentosettantaseiesimo di secondo"]:
            fail(f"after ISO 200 the notifications said {notified}")
        notified.clear()
        type_into(iso, "100")
        wait_for(lambda: find(main_window, "label", "1/388 di secondo") is not None)
        # Heard before going on, so that it is not taken for a later one.
        if not wait_for(lambda: notified):
            fail("no notification came into view after ISO 100")
    listener.deregister("object:property-change:accessible-name")

    more = find(main_window, "push button", "Se hai più filtri")
    if more is None:
        fail("no button 'Se hai più filtri'")
        return
    press(more)
    filters = window(app, "Calcolo della densità con più filtri")
    if filters is None:
        fail("the multi-filter window did not appear")
        return
    if filters.get_role_name() != "dialog":
        fail(f"the multi-filter window is a {filters.get_role_name()!r}, not a dialog")
    expect_control(filters, "text", "Primo filtro", "", "100")
    expect_control(filters, "text", "Secondo filtro", "", "1")
    expect_control(filters, "scroll bar", "Scegli il numero dei filtri da utilizzare", "Numero dei filtri, da 2 a 8")
    expect_control(filters, "push button", "Calcola valore dei filtri",
                   "Calcola il fattore di esposizione e il fattore Neutral Density")
    expect_control(filters, "label", "1000", "Fattore di esposizione, 10 elevato a ND")
    expect_control(filters, "label", "3", "Fattore ND, il logaritmo decimale di X")
    expect_whole_run(find(filters, "text", "Secondo filtro"), "Secondo filtro")

    compute = find(filters, "push button", "Calcola valore dei filtri")
    if compute is not None:
        notified.clear()
        press(compute)
        if not wait_for(lambda: notified):
            fail("no notification came into view after Calcola valore dei filtri")
        elif notified != ["Fattore di esposizione, 1000. Fattore ND, 3"]:
            fail(f"after Calcola valore dei filtri the notifications said {notified}")
    shown.deregister("object:state-changed:showing")


main()
sys.exit(1 if failures else 0)
