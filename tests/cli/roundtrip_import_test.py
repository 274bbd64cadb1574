"""Files Debian's vobject and icalendar write, imported by qln; the cardfile it
makes exported again gives the same vCard fields back."""
import datetime
import sys

import icalendar
import vobject

from qln_env import CARDFILE, Prefix, check, occurrences


def fields(card):
    """The vCard fields a round trip must keep, as comparable values."""
    out = {}
    for name in ("n", "fn", "org", "email", "bday", "note", "adr", "x-quillon-spouse"):
        if name in card.contents:
            v = card.contents[name][0].value
            if name == "n":
                v = (v.family, v.given)
            elif name == "adr":
                v = (v.street, v.city, v.region, v.code, v.country)
            elif name == "org":
                v = v[0] if isinstance(v, list) else v
            out[name] = v
    out["tel"] = [(t.params.get("TYPE", [""])[0].lower(), t.value) for t in card.contents.get("tel", [])]
    return out


def foreign_vcard(p):
    """A vCard as an address book writes it: several phones, an address with empty parts, a photo."""
    v = vobject.vCard()
    v.add("n").value = vobject.vcard.Name(family="Doe", given="Jane")
    v.add("fn").value = "Jane Doe"
    for kind, number in (("WORK", "111"), ("CELL", "222"), ("FAX", "333"), ("HOME", "444")):
        t = v.add("tel")
        t.type_param = kind
        t.value = number
    v.add("adr").value = vobject.vcard.Address(street="1 Elm St", city="Springfield", code="12345")
    v.add("email").value = "jane@example.com"
    v.add("org").value = ["Acme"]
    v.add("url").value = "https://example.com/jane"
    photo = v.add("photo")
    photo.encoding_param = "b"
    photo.type_param = "JPEG"
    photo.value = b"\xff\xd8\xff\xe0 not really a picture"
    with open(p.path("foreign.vcf"), "w", newline="") as f:
        f.write(v.serialize())
    _, err = p.run("cards", "import", p.path("foreign.vcf"), "--into", "C:\\QUILLON\\FOREIGN.CRD")
    check("PHOTO dropped" in err, f"the photo is named as dropped: {err}")
    out, _ = p.run("cards", "export", "C:\\QUILLON\\FOREIGN.CRD")
    back = fields(next(vobject.readComponents(out)))
    check(back["n"] == ("Doe", "Jane") and back["fn"] == "Jane Doe", f"name {back}")
    # The two voice numbers take Phone and Tel, the cell and fax numbers Mobile and Fax.
    check(back["tel"] == [("voice", "111"), ("cell", "222"), ("fax", "333"), ("voice", "444")],
          f"TEL {back['tel']}")
    check(back["adr"] == ("1 Elm St", "Springfield", "", "12345", ""), f"ADR {back['adr']}")
    check(back["email"] == "jane@example.com" and back["org"] == "Acme", "EMAIL, ORG")
    check("URL: https://example.com/jane" in back.get("note", ""), f"URL in the note: {back}")


def library_round_trip(p):
    """qln's export, read and written again by vobject, imported into a new
    cardfile and exported: the same fields as the first export."""
    first, _ = p.run("cards", "export", CARDFILE)
    cards = list(vobject.readComponents(first))
    with open(p.path("rewritten.vcf"), "w", newline="") as f:
        for c in cards:
            f.write(c.serialize())
    p.run("cards", "import", p.path("rewritten.vcf"), "--into", "C:\\QUILLON\\AGAIN.CRD")
    again, _ = p.run("cards", "export", "C:\\QUILLON\\AGAIN.CRD")
    key = lambda c: c.get("n", ("", ""))
    a = sorted((fields(c) for c in cards), key=key)
    b = sorted((fields(c) for c in vobject.readComponents(again)), key=key)
    check(len(a) == len(b), f"{len(b)} cards back of {len(a)}")
    for x, y in zip(a, b):
        check(x == y, f"fields differ:\n{x}\n{y}")
    # Imported into the cardfile they came from: its own format takes them.
    p.run("cards", "import", p.path("rewritten.vcf"), "--into", CARDFILE)
    out, _ = p.run("query", CARDFILE, "NAME=M\u00fcller", "--fields")
    rows = [r.split("\t") for r in out.splitlines()]
    check(len(rows) == 2 and rows[0] == rows[1], f"the same fields twice: {rows}")


def calendar(p):
    cal = icalendar.Calendar()
    cal.add("prodid", "-//test//EN")
    cal.add("version", "2.0")

    def event(summary, start, end, **more):
        e = icalendar.Event()
        e.add("uid", summary + "@test")
        e.add("summary", summary)
        e.add("dtstart", start)
        e.add("dtend", end)
        for k, v in more.items():
            e.add(k, v)
        cal.add_component(e)
        return e

    d = datetime.datetime
    lunch = event("Lunch with Ana", d(2026, 6, 3, 12, 0), d(2026, 6, 3, 13, 30),
                  description="At the corner place")
    alarm = icalendar.Alarm()
    alarm.add("action", "DISPLAY")
    alarm.add("trigger", datetime.timedelta(minutes=-10))
    lunch.add_component(alarm)
    event("Standup", d(2026, 6, 1, 8, 0), d(2026, 6, 1, 8, 15), rrule={"FREQ": "WEEKLY", "COUNT": 3})
    event("Trade show", datetime.date(2026, 9, 7), datetime.date(2026, 9, 10))
    for summary, day in (("Renew passport", datetime.date(2026, 6, 2)), ("Someday: learn Welsh", None)):
        t = icalendar.Todo()
        t.add("uid", summary + "@test")
        t.add("summary", summary)
        if day:
            t.add("dtstart", day)
        cal.add_component(t)
    with open(p.path("foreign.ics"), "wb") as f:
        f.write(cal.to_ical())
    _, err = p.run("calendar", "import", p.path("foreign.ics"))
    check("imported 4 events, 0 calls, 1 tasks, 1 master tasks, 0 special days, 1 conferences" in err, err)

    out, _ = p.run("calendar", "export", "--year", "2026")
    back = icalendar.Calendar.from_ical(out)
    events = [e for e in back.walk("VEVENT")]
    lunch = next(e for e in events if str(e["SUMMARY"]) == "Lunch with Ana")
    s, e = lunch.decoded("DTSTART"), lunch.decoded("DTEND")
    check((s.hour, s.minute, e.hour, e.minute) == (12, 0, 13, 30), f"lunch {s} {e}")
    check(str(lunch["DESCRIPTION"]) == "At the corner place", "the note")
    check(lunch.walk("VALARM")[0].decoded("TRIGGER") == datetime.timedelta(minutes=-10), "the alarm")
    standups = sorted(e.decoded("DTSTART") for e in events if str(e["SUMMARY"]) == "Standup")
    check([(x.month, x.day, x.hour, x.minute) for x in standups] == [(6, 1, 8, 0), (6, 8, 8, 0), (6, 15, 8, 0)],
          f"the weekly rule expanded three times: {standups}")
    show = next(e for e in events if str(e["SUMMARY"]) == "Trade show")
    check(show.decoded("DTSTART") == datetime.date(2026, 9, 7) and
          show.decoded("DTEND") == datetime.date(2026, 9, 10), "the all-day span as a conference")
    todos = {str(t["SUMMARY"]): t for t in back.walk("VTODO")}
    check(todos["Renew passport"].decoded("DTSTART") == datetime.date(2026, 6, 2), "a dated to-do on its day")
    check("DTSTART" not in todos["Someday: learn Welsh"], "an undated to-do in the master list")
    agenda, _ = p.run("agenda", "--date", "2026-06-03", "--days", "1")
    check("12:00-13:30  Lunch with Ana  (alarm 10 min)" in agenda, agenda)

    # The same file again: every event's time is taken now, and each is reported, nothing doubled.
    _, err = p.run("calendar", "import", p.path("foreign.ics"), status=1)
    check(err.count("already used") == 4, err)


def own_calendar(p):
    """qln's export of the fixture's year imported into empty years: what a parser
    reads of the second export is what it reads of the first, each rule expanded."""
    p.run("calendar", "export", "--year", "2026", "-o", p.path("own.ics"))
    fresh = Prefix(p.qln, sys.argv[2], populate=False)
    try:
        _, err = fresh.run("calendar", "import", p.path("own.ics"))
        out, _ = fresh.run("calendar", "export", "--year", "2026")
    finally:
        fresh.close()

    def items(cal):
        found = set()
        for c in cal.walk():
            if c.name not in ("VEVENT", "VTODO"):
                continue
            if str(c.get("X-QUILLON-LIST", "")) == "SPECIAL":
                found.add((c.name, str(c["SUMMARY"]), str(c["RRULE"].to_ical())))
                continue
            end = c.decoded("DTEND") - c.decoded("DTSTART") if "DTEND" in c else None
            for start in occurrences(c) if "DTSTART" in c else [None]:
                found.add((c.name, str(c["SUMMARY"]), str(start), str(end), str(c.get("DESCRIPTION")),
                           str(c.get("STATUS")), str(c.get("PRIORITY")),
                           str(c.decoded("DUE") if "DUE" in c else None)))
        return found

    first = items(icalendar.Calendar.from_ical(open(p.path("own.ics"), "rb").read()))
    second = items(icalendar.Calendar.from_ical(out))
    check(first == second, f"only in the first: {first - second}\nonly in the second: {second - first}\n{err}")


def main():
    p = Prefix(sys.argv[1], sys.argv[2])
    try:
        foreign_vcard(p)
        library_round_trip(p)
        own_calendar(p)
        calendar(p)
    finally:
        p.close()
    print("roundtrip_import: 1 passed, 0 failed")


main()
