#!/usr/bin/env bash
# The icon strip in a real window: quillon starts on a fresh prefix, and a
# click on the strip's third button (tasks) switches to the task view, whose
# caption then reads "Quillon - Task"; a click on its first button goes back
# to the cardfile. Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display -- "$@"
quillon=${2:?usage: icon_strip.sh <path of quillon>}
qln_fresh_prefix

"$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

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
