#!/usr/bin/env bash
# The icon strip in a real window: quillon starts on a fresh prefix, and a
# click on the strip's third button (tasks) switches to the task view, whose
# caption then reads "Quillon - Task"; a click on its first button goes back
# to the cardfile. Always on an X server of its own, never the desktop's.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool; do
        command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
quillon=${2:?usage: icon_strip.sh <path of quillon>}
work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

"$quillon" &
pid=$!
id=""
for _ in $(seq 1 100); do
    id=$(xdotool search --name '^Quillon - ' 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
done
[ -n "$id" ] || { echo "no Quillon window"; exit 1; }

wait_title() {
    for _ in $(seq 1 50); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && return 0
        sleep 0.1
    done
    echo "title: $(xdotool getwindowname "$id"), expected $1"
    exit 1
}

wait_title "Quillon - (untitled)"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$id")"
# The strip is the rightmost 33 pixels of the client area; below the menu bar
# (about 20 pixels) come the clock (5/3 of a line) and buttons 37 pixels apart:
# the middle of the third button lies about 137 pixels below the window's top.
x=$((WIDTH - 17))
xdotool mousemove --window "$id" "$x" 137 click 1
wait_title "Quillon - Task"
xdotool mousemove --window "$id" "$x" 63 click 1
wait_title "Quillon - (untitled)"
echo ok
