"""What the qln round-trip scripts share: a temporary prefix made by the
fixture program, and qln run in it."""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile

try:
    import icalendar  # noqa: F401
    import vobject  # noqa: F401
except ImportError as e:  # scripts/setup.sh installs python3-vobject and python3-icalendar
    print(f"skipped: {e}")
    sys.exit(77)

CARDFILE = "C:\\QUILLON\\FRIENDS.CRD"


class Prefix:
    def __init__(self, qln, fixture, populate=True):
        """A prefix with the fixture's cards and days, or (populate=False) with empty years only."""
        self.qln = qln
        self.root = tempfile.mkdtemp(prefix="qlncli")
        self.env = dict(os.environ, QUILLON_PREFIX=os.path.join(self.root, "prefix"),
                        QT_QPA_PLATFORM="offscreen")
        self.env.pop("XDG_RUNTIME_DIR", None)
        out = subprocess.run([fixture, CARDFILE if populate else "--empty"], env=self.env,
                             capture_output=True, text=True)
        assert out.returncode == 0, out.stderr
        self.written = json.loads(out.stdout)

    def path(self, name):
        return os.path.join(self.root, name)

    def run(self, *args, status=0, tz=None):
        env = dict(self.env, TZ=tz) if tz else self.env
        out = subprocess.run([self.qln, *args], env=env, capture_output=True)
        assert out.returncode == status, (
            f"qln {' '.join(args)}: status {out.returncode}, wanted {status}\n"
            f"{out.stderr.decode(errors='replace')}")
        return out.stdout.decode("utf-8"), out.stderr.decode("utf-8", errors="replace")

    def host(self, dos):
        """The host file of a name under C: (the prefix's lower-case components)."""
        assert dos[:3].upper() == "C:\\"
        return os.path.join(self.root, "prefix", "c", *dos[3:].lower().split("\\"))

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def occurrences(component):
    """The start of every occurrence of an icalendar component: its rule expanded, its EXDATEs left out."""
    from dateutil import rrule

    start = component.decoded("DTSTART")
    if "RRULE" not in component:
        return [start]
    whole_day = not isinstance(start, datetime.datetime)
    first = datetime.datetime.combine(start, datetime.time()) if whole_day else start
    rule = rrule.rrulestr(component["RRULE"].to_ical().decode(), dtstart=first)
    excluded = set()
    ex = component.get("EXDATE")
    for group in (ex if isinstance(ex, list) else [ex] if ex is not None else []):
        excluded.update(d.dt for d in group.dts)
    days = [d.date() if whole_day else d for d in rule]
    return [d for d in days if d not in excluded]
