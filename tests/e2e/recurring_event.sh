#!/usr/bin/env bash
# A weekly recurring event made through the Calendar menu in a real window:
# quillon starts on a fresh prefix at 6:10 on Monday 15 June 2026, F4 shows
# the calendar, "Recurring Events" > "Weekly Events..." opens template 67,
# which gets the To date 7/31/26, Monday and Wednesday, the title "Gym" and
# the length 60. The Mondays and Wednesdays of QLNCAL126.QLN from 15 June to
# 29 July then hold it at 6:30 (slot 3: 0x13, slot 4: 0x01, slot 5: 0x04),
# no other day does, and File > Exit writes its record into delevent.qln.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime -- "$@"
quillon=${2:?usage: recurring_event.sh <path of quillon>}
qln_fresh_prefix

faketime -f '@2026-06-15 06:10:00' "$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')
xdotool windowfocus --sync "$id"
xdotool key --window "$id" F4
sleep 0.8
xdotool key --window "$id" alt+c
sleep 0.4
xdotool key e
sleep 0.4
xdotool key w
dlg=$(qln_find_window '^Weekly Recurring Events$')
sleep 0.3
# From (focused) > To > Every > Sun > Mon > Tue > Wed ... > the title, the note,
# hour, minutes, length.
xdotool key --window "$dlg" Tab
xdotool type --delay 30 "7/31/26"
xdotool key Tab Tab Tab space Tab Tab space Tab Tab Tab Tab
xdotool type --delay 30 "Gym"
xdotool key Tab Tab Tab Tab Down
sleep 0.2
xdotool key Return
sleep 1

file=$(find "$QUILLON_PREFIX" -iname 'QLNCAL126.QLN' | head -1)
[ -n "$file" ] || { echo "no QLNCAL126.QLN in the prefix"; exit 1; }
flags() { dd if="$file" bs=1500 skip="$1" count=1 status=none | od -An -tx1 -j 4 -N 3 | tr -d ' '; }
# 15 June is record 165; the Mondays and Wednesdays up to 29 July.
for day in $(seq 150 220); do
    weekday=$(( (day - 165 + 70) % 7 )) # 0 = Monday
    want=000000
    if [ "$day" -ge 165 ] && [ "$day" -le 209 ] && { [ $weekday = 0 ] || [ $weekday = 2 ]; }; then
        want=130104
    fi
    got=$(flags "$day")
    [ "$got" = "$want" ] || { echo "record $day: slots 3-5 $got, expected $want"; exit 1; }
done
title=$(dd if="$file" bs=1500 skip=167 count=1 status=none | dd bs=1 skip=150 count=8 status=none | od -An -c | tr -d ' \n')
[ "$title" = '177177177Gym177177' ] || { echo "text of 17 June: $title"; exit 1; }

xdotool windowfocus --sync "$id"
xdotool key --window "$id" alt+f
sleep 0.3
xdotool key x
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
list=$(find "$QUILLON_PREFIX" -iname 'delevent.qln' | head -1)
[ -n "$list" ] || { echo "no delevent.qln"; exit 1; }
[ "$(stat -c %s "$list")" = 98 ] || { echo "delevent.qln has $(stat -c %s "$list") bytes"; exit 1; }
head=$(od -An -tx1 -N 5 "$list" | tr -d ' ')
[ "$head" = 010047796d ] || { echo "delevent.qln starts $head"; exit 1; }
tail=$(od -An -tx1 -j 63 -N 2 "$list" | tr -d ' ')$(od -An -tx1 -j 90 -N 8 "$list" | tr -d ' ')
[ "$tail" = 03000001000100000003 ] || { echo "delevent.qln: slot, weekdays, rule $tail"; exit 1; }
echo ok
