"""Bad input to the importers: each case gets a clear message and status 1, and
the target file stays as it was or holds only what fit."""
import fcntl
import os
import sys

from qln_env import CARDFILE, Prefix, check

CALENDAR_2026 = "C:\\QUILLON\\DATA\\QLNCAL126.QLN"


def vcard(name, note="", extra=""):
    return (f"BEGIN:VCARD\r\nVERSION:4.0\r\nFN:{name}\r\nN:{name};;;;\r\n" +
            (f"NOTE:{note}\r\n" if note else "") + extra + "END:VCARD\r\n")


def write(p, name, text):
    with open(p.path(name), "w", newline="", encoding="utf-8") as f:
        f.write(text)
    return p.path(name)


def snapshot(p, dos):
    with open(p.host(dos), "rb") as f:
        return f.read()


def card_count(p, dos):
    out, _ = p.run("cards", "export", dos)
    return out.count("BEGIN:VCARD")


def cards(p):
    # 6000 cards: the first 5000 go in, the rest are named as left out.
    many = write(p, "many.vcf", "".join(vcard(f"Person{i:04d}") for i in range(6000)))
    _, err = p.run("cards", "import", many, "--into", "C:\\QUILLON\\MANY.CRD", status=1)
    check("holds 5000 cards" in err and 'card "Person5000"' in err and "999 after it" in err, err)
    check(card_count(p, "C:\\QUILLON\\MANY.CRD") == 5000, "5000 cards kept")

    # A 20,000-character note: that card is left out by name, the others go in.
    long = write(p, "long.vcf", vcard("Before") + vcard("Wordy", "x" * 20000) + vcard("After"))
    _, err = p.run("cards", "import", long, "--into", "C:\\QUILLON\\LONG.CRD", status=1)
    check('card "Wordy" (line 6): its note has 20000 characters, more than 10199; left out' in err, err)
    check(card_count(p, "C:\\QUILLON\\LONG.CRD") == 2, "the two others kept")

    # A card text past 5119 characters (a new cardfile takes the label, so the text is the card's).
    wide = write(p, "wide.vcf", vcard("Wide", extra="X-QUILLON-BIO:" + "y" * 6000 + "\r\n"))
    _, err = p.run("cards", "import", wide, "--into", "C:\\QUILLON\\WIDE.CRD", status=1)
    check("more than 5119; left out" in err and "no card imported" in err, err)
    check(not os.path.exists(p.host("C:\\QUILLON\\WIDE.CRD")), "no cardfile made of nothing")

    # Damaged files leave the cardfile byte for byte as it was.
    before = snapshot(p, CARDFILE)
    whole = vcard("Alpha", "first") + vcard("Beta", "second")
    cases = {
        "truncated.vcf": (whole[: len(whole) - 30], "BEGIN:VCARD without END"),
        "no_end.vcf": ("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Lost\r\n", "line 1: BEGIN:VCARD without END"),
        "stray_end.vcf": ("BEGIN:VCARD\r\nFN:A\r\nEND:VCALENDAR\r\n", "END:VCALENDAR where END:VCARD"),
        "garbage.vcf": ("\x00\x01 not a vcard at all", "line 1: not a content line"),
        "empty.vcf": ("", "no BEGIN:VCARD"),
    }
    for name, (text, message) in cases.items():
        _, err = p.run("cards", "import", write(p, name, text), "--into", CARDFILE, status=1)
        check(message in err and "nothing imported" in err, f"{name}: {err}")
        check(err.count("\n") == 1, f"{name}: one line on stderr: {err}")
    check(snapshot(p, CARDFILE) == before, "the cardfile is unchanged")

    # Characters Windows-1252 lacks are counted.
    _, err = p.run("cards", "import", write(p, "greek.vcf", vcard("\u0391\u03b8\u03b7\u03bd\u03ac \u20ac")),
                   "--into", "C:\\QUILLON\\GREEK.CRD")
    check("5 characters have no Windows-1252 form" in err, err)


def calendar(p):
    before = snapshot(p, CALENDAR_2026)
    ics = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\n"
           "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260610T031000\r\nDTEND:20260610T040000\r\n"
           "SUMMARY:Too early\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20260611T090000\r\nDURATION:PT30H\r\n"
           "SUMMARY:Too long\r\nEND:VEVENT\r\n"
           "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20260512T093000\r\nDURATION:PT30M\r\n"
           "SUMMARY:In the meeting\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n")
    _, err = p.run("calendar", "import", write(p, "bad.ics", ics), status=1)
    check('"Too early" on 20260610 starts before 5:00 AM' in err, err)
    check('"Too long" on 20260611 lasts past midnight' in err, err)
    check('"In the meeting" on 20260512 its time is already used' in err, err)
    check(snapshot(p, CALENDAR_2026) == before, "the calendar file is unchanged")

    for text, message in (("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n", "BEGIN:VEVENT without END"),
                          (ics[:200], "without END")):
        _, err = p.run("calendar", "import", write(p, "cut.ics", text), status=1)
        check(message in err and "nothing imported" in err, err)
    check(snapshot(p, CALENDAR_2026) == before, "the calendar file is unchanged")

    # A year without its file is named, the rest goes on.
    other = ics.replace("20260610T031000", "20300610T100000").replace("20260610T040000", "20300610T110000")
    _, err = p.run("calendar", "import", write(p, "2030.ics", other), status=1)
    check("no calendar file of 2030" in err, err)


def organizer_running(p):
    # The organizer's single-instance lock (the same flock qln tests) held as by a running copy.
    lock_dir = os.path.join(p.env["QUILLON_PREFIX"], "lock")
    os.makedirs(lock_dir, exist_ok=True)
    with open(os.path.join(lock_dir, "QUILLON.lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        vcf = write(p, "one.vcf", vcard("One"))
        _, err = p.run("cards", "import", vcf, "--into", CARDFILE, status=1)
        check("the organizer is running" in err, err)
        ics = write(p, "one.ics", "BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n")
        _, err = p.run("calendar", "import", ics, status=1)
        check("the organizer is running" in err, err)
        p.run("cards", "export", CARDFILE)  # reading is allowed
        p.run("calendar", "export", "--year", "2026")


def usage(p):
    out, _ = p.run("--help")
    for command in ("cards export", "cards import", "calendar export", "calendar import", "query", "agenda"):
        check(command in out, f"--help lists {command}")
    for command in ("cards", "calendar", "query", "agenda"):
        out, _ = p.run(command, "--help")
        check(out.startswith("Usage: qln " + command), out)
    p.run(status=2)
    p.run("frobnicate", status=2)
    p.run("cards", "export", status=2)
    p.run("calendar", "export", "--year", "2026", "--from", "2026-01-01", "--to", "2026-01-02", status=2)
    p.run("query", CARDFILE, "A=1", "B=2", "C=3", status=2)
    _, err = p.run("calendar", "export", "--year", "1900", status=1)
    check("not a year from 1971 to 2105" in err, err)


def main():
    p = Prefix(sys.argv[1], sys.argv[2])
    try:
        cards(p)
        calendar(p)
        organizer_running(p)
        usage(p)
    finally:
        p.close()
    print("bad_input: 1 passed, 0 failed")


main()
