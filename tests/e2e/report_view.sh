#!/usr/bin/env bash
# The report view in a real window: quillon starts on a fresh prefix, F6 shows
# the report view, File > Open takes C:\SAMPLE (a kind-6 report written here),
# Format > Total, Fixed Column Width and Header... change it, File > Save As
# saves it as C:JUNE; the saved file must then hold kind 9, one-inch columns,
# the new title and the rows as they were, and the old file must be gone.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display python3 -- "$@"
quillon=${2:?usage: report_view.sh <path of quillon>}
qln_fresh_prefix

"$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

# Two numeric columns and a text one, three rows; the TOTAL column record last.
python3 - "$QUILLON_PREFIX/c/sample.rpt" <<'PY'
import struct, sys
cols = [(b"Q1", 1000, 0, 7.0), (b"Q2", 900, 0, 4.5), (b"Note", 800, 255, 0.0), (b"TOTAL", 0, 255, 0.0)]
rows = [(b"3\t2.5\t\t", 0, 5.5), (b"4\t2\t\t", 0, 6.0), (b"\t\tlate\t", 255, 0.0)]
font = struct.pack("<hhhhhBBBBBBBB32s", -200, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0x22, b"Helv")
out = b"@QLN" + struct.pack("<HHB", len(rows), len(cols) - 1, 6) + (b"\0" + font) * 4
out += struct.pack("<H", 0) + bytes(500)
out += b"".join(n.ljust(51, b"\0") + struct.pack("<hBd", w, s, v) for n, w, s, v in cols)
offset = len(out) + 15 * len(rows)
for text, state, total in rows:
    out += struct.pack("<IHBd", offset, len(text), state, total)
    offset += len(text)
out += b"".join(t for t, _, _ in rows)
open(sys.argv[1], "wb").write(out)
PY

menu() { # a menu and an item by their mnemonics
    xdotool key --window "$id" "alt+$1"
    sleep 0.3
    xdotool key "$2"
    sleep 0.5
}

xdotool windowfocus --sync "$id"
xdotool key --window "$id" F6
sleep 0.3
menu f o
xdotool type --delay 20 'C:\SAMPLE'
xdotool key Return
wait_title 'Quillon - C:\SAMPLE.RPT'
menu o t
menu o x
menu o h
xdotool type --delay 20 'June calls'
xdotool key Tab Tab space
sleep 0.3
menu f a
xdotool type --delay 20 'C:JUNE'
xdotool key Return
wait_title 'Quillon - C:\JUNE.RPT'

[ ! -e "$QUILLON_PREFIX/c/sample.rpt" ] || { echo "the old file is still there"; exit 1; }
python3 - "$QUILLON_PREFIX/c/june.rpt" <<'PY'
import struct, sys
b = open(sys.argv[1], "rb").read()
nr, nc, kind = struct.unpack_from("<HHB", b, 4)
assert (nr, nc, kind) == (3, 3, 9), (nr, nc, kind)
hl, = struct.unpack_from("<H", b, 213)
assert b[215:215 + hl] == b"June calls\t\r\n", b[215:215 + hl]
for c in range(4):
    w, s = struct.unpack_from("<hB", b, 715 + 62 * c + 51)
    assert w == 1440, (c, w)
    assert s == (1 if c < 2 else 255), (c, s)
states = [b[715 + 62 * 4 + 15 * r + 6] for r in range(3)]
assert states == [1, 1, 255], states
assert b.endswith(b"3\t2.5\t\t4\t2\t\t\t\tlate\t")
PY
echo ok
