#!/usr/bin/env bash
# The calendar view in a real window on a fixed day: quillon starts on a fresh
# prefix at 6:10 on 15 June 2026 (faketime), F4 shows the calendar, Tab takes
# the row editor to the first event row shown (6:00), "Lunch" is typed and F2
# leaves the view; the day's record of QLNCAL126.QLN must then hold the title
# as entry 2 with slot 2 in use.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime -- "$@"
quillon=${2:?usage: calendar_day.sh <path of quillon>}
qln_fresh_prefix

faketime -f '@2026-06-15 06:10:00' "$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

xdotool windowfocus --sync "$id"
xdotool key --window "$id" F4
wait_title "Quillon - Calendar"
sleep 0.3
xdotool key --window "$id" Tab
xdotool type --window "$id" --delay 30 Lunch
sleep 0.2
xdotool key --window "$id" F2
wait_title "Quillon - (untitled)"
sleep 0.3

file=$(find "$QUILLON_PREFIX" -iname 'QLNCAL126.QLN' | head -1)
[ -n "$file" ] || { echo "no QLNCAL126.QLN in the prefix"; exit 1; }
# Record 165 (15 June): status, 99 slot flags, 50 lead times, the text.
record=$work/record
dd if="$file" of="$record" bs=1500 skip=165 count=1 status=none
flag=$(od -An -tu1 -j 3 -N 1 "$record" | tr -d ' ')
[ "$flag" = 1 ] || { echo "flag of slot 2: $flag"; exit 1; }
text=$(dd if="$record" bs=1 skip=150 count=80 status=none | od -An -c | tr -d ' \n')
expected='177177Lunch177'
case "$text" in
    "$expected"*) ;;
    *) echo "text area: $text"; exit 1 ;;
esac
echo ok
