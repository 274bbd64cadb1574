"""Drives quillon as a user does and reads what a screen reader reads.

Run by cardfile_open_edit_save.sh inside its own X display and D-Bus session:
  python3 cardfile_open_edit_save.py <quillon> <work directory>
Starts quillon on a three-card cardfile named on the command line, reads the
front card, opens a second cardfile through File > Open, reads again, types
at the end of the front card, saves through File > Save and checks the bytes
of both files. Every wait polls with a deadline; the exit code is 0 on success.
"""

import os
import struct
import subprocess
import sys
import time

import pyatspi

DEADLINE = 20.0  # seconds for any one thing to appear on a busy machine


class Failure(Exception):
    pass


# ---- cardfiles ---------------------------------------------------------------

FORMAT = b"Name:\r\nPhone:\r\n"
FIRST = [  # (index text, card text, note), in index order
    (b"Adams", b"Name: Adams\r\nPhone: 555-0101", b""),
    (b"Baker", b"Name: Baker\r\nPhone: 555-0102", b"Met in May"),
    (b"Clark", b"Name: Clark\r\nPhone: 555-0103", b""),
]
SECOND = [
    (b"Brown,Alice", b"Name: Brown,Alice\r\nPhone: 555-0201", b"Prefers mail"),
    (b"Doe,John", b"Name: Doe,John\r\nPhone: 555-0202", b"Owes a call"),
    (b"Evans", b"Name: Evans\r\nPhone: 555-0203", b""),
]
TYPED = " ext 7"


def cardfile(cards):
    """The bytes of a compact cardfile: "QLN", the card count, the format
    block's offset and flags; a 64-byte header per card (8 reserved bytes,
    the body's offset, flags, the index text in 51 bytes); the format block
    (length, text); then each card's record (text length, text, note length,
    note), all little-endian."""
    format_at = 10 + 64 * len(cards)
    at = format_at + 2 + len(FORMAT)
    headers, records = b"", b""
    for index, text, note in cards:
        headers += bytes(8) + struct.pack("<IB", at, 0) + index.ljust(51, b"\0")
        record = struct.pack("<H", len(text)) + text + struct.pack("<H", len(note)) + note
        records += record
        at += len(record)
    prefix = b"QLN" + struct.pack("<HIB", len(cards), format_at, 0)
    return prefix + headers + struct.pack("<H", len(FORMAT)) + FORMAT + records


# ---- waiting and reading -----------------------------------------------------


def wait_for(what, probe, deadline=DEADLINE):
    """Polls probe() until it returns something true; fails naming `what`."""
    end = time.monotonic() + deadline
    last_error = None
    while time.monotonic() < end:
        try:
            value = probe()
            if value:
                return value
        except Exception as e:  # the tree changes under us while windows come and go
            last_error = e
        time.sleep(0.1)
    raise Failure(f"timed out waiting for {what}" + (f" ({last_error})" if last_error else ""))


def children(node):
    return [c for c in node if c is not None]


def find(node, predicate):
    if predicate(node):
        return node
    for c in children(node):
        found = find(c, predicate)
        if found is not None:
            return found
    return None


def role(node):
    return node.getRoleName()


def the_app():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app.name == "quillon":
            # every question goes to the program, never to a stale cache
            app.set_cache_mask(pyatspi.Atspi.Cache.NONE)
            return app
    return None


def top_level(app, want_role, name):
    for c in children(app):
        if role(c) == want_role and c.name == name:
            return c
    return None


def text_of(node):
    t = node.queryText()
    return t.getText(0, t.characterCount)


def card_edit(frame):
    """The card text box of the main window: its multi-line edit."""
    return find(frame, lambda n: role(n) == "text"
                and n.getState().contains(pyatspi.STATE_MULTI_LINE))


def lines(text):
    return text.replace("\r\n", "\n").replace("\u2029", "\n").split("\n")


def choose(frame, menu, item):
    """Chooses a menu item as a screen reader does: the item's Press action."""
    title = find(frame, lambda n: role(n) == "menu item" and n.name == menu)
    if title is None:
        raise Failure(f"no menu {menu!r}")
    entry = find(title, lambda n: role(n) == "menu item" and n.name.split("\t")[0] == item)
    if entry is None:
        raise Failure(f"no item {item!r} in menu {menu!r}")
    entry.queryAction().doAction(0)


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=DEADLINE)


def x_window(title):
    pattern = "".join("\\" + c if c in "\\.[]()*+?{}|^$" else c for c in title)
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{pattern}$"],
                           capture_output=True, text=True, timeout=DEADLINE)
    ids = found.stdout.split()
    return ids[0] if ids else None


def click(node, title):
    """Clicks the middle of an object on the screen, as a user with a mouse,
    after bringing its window to the front; waits until it has the focus."""
    window = wait_for(f"the window {title!r} on the display", lambda: x_window(title))
    xdotool("windowfocus", "--sync", window)
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    xdotool("mousemove", "--sync", str(box.x + box.width // 2), str(box.y + box.height // 2))
    xdotool("click", "1")
    wait_for(f"the focus in {node.name or role(node)!r}",
             lambda: node.getState().contains(pyatspi.STATE_FOCUSED))


def keys(*names):
    xdotool("key", "--delay", "20", *names)


def type_text(text):
    xdotool("type", "--delay", "20", text)


def expect_front_card(frame, cards, step):
    edit = wait_for("the card text box", lambda: card_edit(frame))
    want = lines(cards[0][1].decode("cp1252"))
    try:
        wait_for("the front card's text", lambda: lines(text_of(edit)) == want, 10)
    except Failure:
        raise Failure(f"{step}: the card box shows {text_of(edit)!r}, "
                      f"the front card is {cards[0][1].decode('cp1252')!r}")
    return edit


# ---- the run -----------------------------------------------------------------


def run(quillon, work):
    cards = os.path.join(work, "prefix", "c", "CARDS")
    os.makedirs(cards)
    first, second = os.path.join(cards, "FIRST.CRD"), os.path.join(cards, "SECOND.CRD")
    with open(first, "wb") as f:
        f.write(cardfile(FIRST))
    with open(second, "wb") as f:
        f.write(cardfile(SECOND))

    pyatspi.Registry.getDesktop(0)  # starts the accessibility bus before the program looks
    program = subprocess.Popen([quillon, r"C:\CARDS\FIRST.CRD"], cwd=work)
    try:
        app = wait_for("quillon on the accessibility bus", the_app, 2 * DEADLINE)
        caption = r"Quillon - C:\CARDS\FIRST.CRD"
        frame = wait_for(f"the frame {caption!r}", lambda: top_level(app, "frame", caption))
        expect_front_card(frame, FIRST, "after the start")

        choose(frame, "File", "Open...")
        dialog = wait_for("the Open dialog", lambda: top_level(app, "dialog", "Open"))
        name_box = find(dialog, lambda n: role(n) == "text" and n.name == "Filename:")
        if name_box is None:
            raise Failure("the Open dialog has no text box named \"Filename:\"")
        # A click in the name box, its text rubbed out, the name typed, Enter.
        click(name_box, "Open")
        keys("End", *["BackSpace"] * len(text_of(name_box)))
        type_text(r"C:\CARDS\SECOND.CRD")
        wait_for("the typed name", lambda: text_of(name_box) == r"C:\CARDS\SECOND.CRD")
        keys("Return")
        try:
            wait_for("the Open dialog to close",
                     lambda: top_level(app, "dialog", "Open") is None)
        except Failure as e:
            windows = [(role(c), c.name) for c in children(app)]
            raise Failure(f"{e}; the name box holds {text_of(name_box)!r}; windows: {windows}")
        caption = r"Quillon - C:\CARDS\SECOND.CRD"
        frame = wait_for(f"the frame {caption!r}", lambda: top_level(app, "frame", caption))
        edit = expect_front_card(frame, SECOND, "after File > Open")

        # Types at the end of the front card's last line.
        click(edit, caption)
        edit.queryText().setCaretOffset(edit.queryText().characterCount)
        type_text(TYPED)
        edited = SECOND[0][1] + TYPED.encode("cp1252")
        wait_for("the typed text in the card box",
                 lambda: lines(text_of(edit)) == lines(edited.decode("cp1252")))

        choose(frame, "File", "Save")
        want = cardfile([(SECOND[0][0], edited, SECOND[0][2])] + SECOND[1:])

        def saved():
            with open(second, "rb") as f:
                return f.read() == want
        try:
            wait_for("SECOND.CRD to be saved", saved)
        except Failure:
            with open(second, "rb") as f:
                raise Failure(f"SECOND.CRD holds {f.read()!r},\nnot {want!r}")
        with open(first, "rb") as f:
            if f.read() != cardfile(FIRST):
                raise Failure("FIRST.CRD changed although it was only read")
    finally:
        program.kill()
        program.wait(timeout=DEADLINE)


def main():
    try:
        run(sys.argv[1], sys.argv[2])
    except Failure as e:
        print(f"FAILED: {e}")
        return 1
    print("ok: read the front card after the start and after File > Open, "
          "saved an edit byte for byte")
    return 0


if __name__ == "__main__":
    sys.exit(main())
