#!/usr/bin/env bash
# Printer set-up in a real window: quillon starts on a prefix whose default
# printer sits on port None; File > Printer Set&up... (command 379) opens
# dialog 1032 with "Nothing on None" selected, Down picks "PDF Printer on
# PDF:" and Enter (OK) makes it the default printer in WIN.INI.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display -- "$@"
quillon=${2:?usage: printer_setup.sh <path of quillon>}
qln_fresh_prefix
winini=$QUILLON_PREFIX/c/windows/win.ini
mkdir -p "$(dirname "$winini")"
printf '[windows]\r\ndevice=Nothing,NODRIVER,None\r\n\r\n[devices]\r\nNothing=NODRIVER,None\r\nPDF Printer=PDF,PDF:\r\n' > "$winini"

"$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

xdotool windowfocus --sync "$id"
xdotool key --window "$id" alt+f
sleep 0.3
xdotool key u
dlg=""
for _ in $(seq 1 50); do
    dlg=$(xdotool search --name '^Printer Setup$' 2>/dev/null | head -1 || true)
    [ -n "$dlg" ] && break
    sleep 0.1
done
[ -n "$dlg" ] || { echo "dialog 1032 did not open"; exit 1; }
sleep 0.3
xdotool key Down
sleep 0.2
xdotool key Return
for _ in $(seq 1 50); do
    grep -q 'device=PDF Printer,PDF,PDF:' "$winini" && { echo ok; exit 0; }
    sleep 0.1
done
echo "WIN.INI: $(tr -d '\r' < "$winini" | grep -i '^device=')"
exit 1
