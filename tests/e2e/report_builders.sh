#!/usr/bin/env bash
# The Report menu in a real window: quillon starts on a fresh prefix on 15 June
# 2026 (faketime), an event "Lunch" and a call "Smith" are typed in the calendar
# view, F6 shows the report view, Report > Calendar... and then Report > Call...
# (the unsaved calendar report not saved) are built over 15 June, the From and
# To boxes set by tabbing onto them. The scratch report xxxxxxxx.rpt must hold
# each report's columns and its one row, byte for byte.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime python3 -- "$@"
quillon=${2:?usage: report_builders.sh <path of quillon>}
qln_fresh_prefix

faketime -f '@2026-06-15 06:10:00' "$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

wait_window() { # a top-level window of that name (dialogs have no title bar here)
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "$1" > /dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "no window $1"
    exit 1
}
scratch() { find "$QUILLON_PREFIX" -iname 'xxxxxxxx.rpt' | head -1; }
# The column names and row texts of the scratch report, one line each.
dump() {
    python3 - "$(scratch)" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
assert b[:4] == b"@QLN", b[:4]
rows, cols, kind = struct.unpack("<HHB", b[4:9])
print("kind", kind)
at = 715
names = []
for _ in range(cols + 1):
    names.append(b[at:at + 51].split(b"\0")[0].decode())
    at += 62
print("columns", " ".join(names))
for _ in range(rows):
    offset, length = struct.unpack("<IH", b[at:at + 6])
    at += 15
    print("row", repr(b[offset:offset + length]))
PY
}
# Report menu item by mnemonic, then From and To on today's date, then OK.
build() {
    xdotool key --window "$id" alt+r
    sleep 0.3
    xdotool key "$1"
    if [ -n "${2:-}" ]; then # the question whether to save the unsaved report
        wait_window "^Quillon$"
        xdotool key n
    fi
    wait_window "$3"
    sleep 0.3
    xdotool key Tab Tab
    sleep 0.2
    xdotool key Tab
    sleep 0.2
    xdotool key Return
    sleep 0.8
}

xdotool windowfocus --sync "$id"
xdotool key --window "$id" F4
wait_title "Quillon - Calendar"
sleep 0.3
xdotool key --window "$id" Tab
xdotool type --window "$id" --delay 30 Lunch
xdotool key --window "$id" Tab
xdotool type --window "$id" --delay 30 Smith
sleep 0.2
xdotool key --window "$id" F6
sleep 0.5

build d "" "Calendar  Report"
out=$(dump)
expected="kind 1
columns DATE TIME EVENT NOTE STATUS TOTAL
row b'Mon 6/15/2026\\t6:00am - \\tLunch\\t\\t\\t\\x00'"
[ "$out" = "$expected" ] || { echo "calendar report:"; echo "$out"; exit 1; }

build a ask "Call  Report"
out=$(dump)
expected="kind 1
columns DATE CALL STATUS NOTE TOTAL
row b'Mon 6/15/2026\\tSmith\\t\\t\\t\\x00'"
[ "$out" = "$expected" ] || { echo "call report:"; echo "$out"; exit 1; }
[ -z "$(find "$QUILLON_PREFIX" -iname '~RPT*')" ] || { echo "a row-text file was left"; exit 1; }
echo ok
