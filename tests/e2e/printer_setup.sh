#!/usr/bin/env bash
# Printer set-up in a real window: quillon starts on a prefix whose default
# printer sits on port None; File > Printer Set&up... (command 379) opens
# dialog 1032 with "Nothing on None" selected, Down picks "PDF Printer on
# PDF:" and Enter (OK) makes it the default printer in WIN.INI.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
quillon=${2:?usage: printer_setup.sh <path of quillon>}
work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
winini=$QUILLON_PREFIX/c/windows/win.ini
mkdir -p "$(dirname "$winini")"
printf '[windows]\r\ndevice=Nothing,NODRIVER,None\r\n\r\n[devices]\r\nNothing=NODRIVER,None\r\nPDF Printer=PDF,PDF:\r\n' > "$winini"

"$quillon" &
pid=$!
id=""
for _ in $(seq 1 100); do
    id=$(xdotool search --name '^Quillon - ' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "no Quillon window"; exit 1; }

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
