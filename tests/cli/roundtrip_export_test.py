"""Files qln writes, read by Debian's vobject and icalendar: every field they read
equals the card or the day it came from."""
import datetime
import os
import sys

import icalendar
import vobject

from qln_env import CARDFILE, Prefix, check, occurrences


def cards(p):
    p.run("cards", "export", CARDFILE, "-o", p.path("out.vcf"))
    raw = open(p.path("out.vcf"), "rb").read()
    lines = raw.split(b"\r\n")
    check(raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), "CR LF lines only")
    check(max(len(l) for l in lines) <= 75, "no line longer than 75 octets")
    read = list(vobject.readComponents(raw.decode("utf-8")))
    written = p.written["cards"]
    check(len(read) == len(written), f"{len(read)} vCards for {len(written)} cards")
    by_index = {c.contents["x-quillon-index"][0].value: c for c in read}
    for card in written:
        f = card["fields"]
        index = ",".join(v for v in (f.get("Name", ""), f.get("First", "")) if v)
        v = by_index[index]
        check(v.version.value == "4.0", "version 4.0")
        if "Name" in f:
            check(v.n.value.family == f["Name"] and v.n.value.given == f.get("First", ""),
                  f"N of {index}: {v.n.value!r}")
            check(v.fn.value == " ".join(x for x in (f.get("First"), f["Name"]) if x), "FN")
        tels = [(t.params.get("TYPE", [""])[0], t.value) for t in v.contents.get("tel", [])]
        want = [(kind, f[label]) for label, kind in
                (("Phone", "voice"), ("Tel", "voice"), ("Fax", "fax"), ("Mobile", "cell")) if label in f]
        check(tels == want, f"TEL of {index}: {tels} != {want}")
        if "Company" in f:
            org = v.org.value
            check((org[0] if isinstance(org, list) else org) == f["Company"], f"ORG {org!r}")
        if "E-mail" in f:
            check(v.email.value == f["E-mail"], "EMAIL")
        if "Birthday" in f:
            check(v.bday.value == "19600514", f"BDAY {v.bday.value}")
        if "Spouse" in f:
            check(v.contents["x-quillon-spouse"][0].value == f["Spouse"], "X-QUILLON-SPOUSE")
        if "City" in f:
            a = v.adr.value
            got = (a.street, a.city, a.region, a.code, a.country)
            want = tuple(f.get(k, "") for k in ("Address", "City", "State", "Zip", "Country"))
            check(got == want, f"ADR of {index}: {got} != {want}")
        note = card["note"].replace("\r\n", "\n")
        if note:
            check(v.note.value == note, f"NOTE of {index} ({len(v.note.value)} characters)")
        else:
            check("note" not in v.contents, "no NOTE on a card without one")


def calendar(p):
    p.run("calendar", "export", "--year", "2026", "-o", p.path("out.ics"))
    raw = open(p.path("out.ics"), "rb").read()
    cal = icalendar.Calendar.from_ical(raw)
    events = {str(e["SUMMARY"]): e for e in cal.walk("VEVENT")}
    todos = {str(t["SUMMARY"]): t for t in cal.walk("VTODO")}
    check(len(cal.walk("VTIMEZONE")) == 1, "one VTIMEZONE")

    meeting = events["Budget meeting"]
    start, end = meeting.decoded("DTSTART"), meeting.decoded("DTEND")
    check((start.year, start.month, start.day, start.hour, start.minute) == (2026, 5, 12, 9, 0),
          f"DTSTART {start}")
    check(end - start == datetime.timedelta(hours=2), f"DTEND {end}")
    check(str(meeting["DESCRIPTION"]) == "Room 4, bring the figures", "DESCRIPTION")
    alarms = meeting.walk("VALARM")
    check(len(alarms) == 1 and alarms[0].decoded("TRIGGER") == datetime.timedelta(minutes=-15),
          "VALARM 15 minutes ahead")

    done = todos["Call the printer"]
    check(str(done["STATUS"]) == "COMPLETED", "a call done is COMPLETED")
    check(done.decoded("DTSTART") == datetime.date(2026, 5, 12), "the call on its day")
    check(int(todos["Ring Anna back"]["PRIORITY"]) == 1, "an urgent call has PRIORITY 1")
    task = todos["Send the report"]
    check(task.decoded("DUE") == datetime.date(2026, 5, 13), "DUE tomorrow")
    check(int(task["PRIORITY"]) == 1 and str(task["STATUS"]) == "NEEDS-ACTION", "priority, status")
    cats = task["CATEGORIES"]
    cats = cats.cats if hasattr(cats, "cats") else [str(cats)]
    check([str(c) for c in cats] == ["Work"], f"CATEGORIES {cats}")
    check("DTSTART" not in todos["Plan the holidays"], "the master list has no day")

    mothers = events["Mother's Day"]
    rule = mothers["RRULE"]
    check(rule["FREQ"] == ["YEARLY"] and rule["BYMONTH"] == [5] and rule["BYDAY"] == ["2SU"],
          f"RRULE {rule}")
    check(mothers.decoded("DTSTART") == datetime.date(2026, 5, 10), "2nd Sunday of May 2026")
    check(events["Founders' day"]["RRULE"]["BYMONTHDAY"] == [4], "a fixed date by BYMONTHDAY")
    fair = events["Book fair"]
    check(fair.decoded("DTSTART") == datetime.date(2026, 5, 20) and
          fair.decoded("DTEND") == datetime.date(2026, 5, 23), "a three-day conference")

    # A recurring definition once, with its rule; a copy deleted by the user is an EXDATE.
    choirs = [e for e in cal.walk("VEVENT") if str(e["SUMMARY"]) == "Choir practice"]
    check(len(choirs) == 1, f"{len(choirs)} VEVENTs for the definition")
    choir = choirs[0]
    check(choir["RRULE"]["FREQ"] == ["WEEKLY"] and choir["RRULE"]["BYDAY"] == ["WE"], "weekly rule")
    days = [(d.month, d.day, d.hour) for d in occurrences(choir)]
    check(days == [(5, 6, 19), (5, 13, 19), (5, 27, 19)], f"the Wednesdays of May but the 20th: {days}")
    check(choir.decoded("DTEND") - choir.decoded("DTSTART") == datetime.timedelta(hours=2), "two hours")
    check(str(choir["DESCRIPTION"]) == "Bring the music", "the copy's note")
    rents = [t for t in cal.walk("VTODO") if str(t["SUMMARY"]) == "Pay the rent"]
    check(len(rents) == 1, f"{len(rents)} VTODOs for the call definition")
    check([(d.month, d.day) for d in occurrences(rents[0])] == [(m, 15) for m in range(1, 13)],
          "the 15th of every month")

    # In a zone with daylight saving the slot's wall time stands, with the summer offset.
    if os.path.exists("/usr/share/zoneinfo/Europe/Berlin"):
        out, _ = p.run("calendar", "export", "--year", "2026", "--events", tz="Europe/Berlin")
        berlin = icalendar.Calendar.from_ical(out)
        check([str(t["TZID"]) for t in berlin.walk("VTIMEZONE")] == ["Europe/Berlin"], "TZID")
        start = next(e for e in berlin.walk("VEVENT") if str(e["SUMMARY"]) == "Budget meeting").decoded("DTSTART")
        check((start.hour, start.utcoffset()) == (9, datetime.timedelta(hours=2)), f"DTSTART {start}")

    # A range and a choice of lists.
    out, _ = p.run("calendar", "export", "--from", "2026-05-12", "--to", "5/12/2026", "--calls")
    part = icalendar.Calendar.from_ical(out)
    check(sorted(str(t["SUMMARY"]) for t in part.walk("VTODO")) ==
          ["Call the printer", "Pay the rent", "Ring Anna back"],
          "--calls alone gives the calls of the range (and the definition that covers it)")
    check(not part.walk("VEVENT"), "no events with --calls alone")


def main():
    p = Prefix(sys.argv[1], sys.argv[2])
    try:
        cards(p)
        calendar(p)
    finally:
        p.close()
    print("roundtrip_export: 1 passed, 0 failed")


main()
