#!/usr/bin/env bash
# The task view in a real window on a fixed day: quillon starts on a fresh
# prefix at 9:00 on 15 June 2026 (faketime), F5 shows the task view with
# TaskEntry on the first daily row; "Call Bob" is typed and checked off with
# Ctrl+C, Tab takes TaskEntry to the master list, "Taxes" is typed, Tab goes
# back and F2 leaves the view. The day's record of QLTASK126.QLN must then
# hold the checked-off task; after F5 and Alt+F4 MASTERTK.QLN holds the
# master task.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime -- "$@"
quillon=${2:?usage: task_view.sh <path of quillon>}
qln_fresh_prefix

faketime -f '@2026-06-15 09:00:00' "$quillon" &
pid=$!
id=$(qln_find_window '^Quillon - ')

xdotool windowfocus --sync "$id"
xdotool key --window "$id" F5
wait_title "Quillon - Task"
sleep 0.3
xdotool type --window "$id" --delay 30 "Call Bob"
xdotool key --window "$id" ctrl+c
xdotool key --window "$id" Tab
xdotool type --window "$id" --delay 30 Taxes
xdotool key --window "$id" Tab
sleep 0.2
xdotool key --window "$id" F2
wait_title "Quillon - (untitled)"
sleep 0.3

file=$(find "$QUILLON_PREFIX" -iname 'QLTASK126.QLN' | head -1)
[ -n "$file" ] || { echo "no QLTASK126.QLN in the prefix"; exit 1; }
# Record 165 (15 June): status, 29 row flags, 20 task records, the text.
record=$work/record
dd if="$file" of="$record" bs=1300 skip=165 count=1 status=none
flag=$(od -An -tu1 -j 1 -N 1 "$record" | tr -d ' ')
[ "$flag" = 65 ] || { echo "flag of row 0: $flag"; exit 1; }
text=$(dd if="$record" bs=1 skip=470 count=12 status=none | od -An -c | tr -d ' \n')
case "$text" in
    'CallBob177177'*) ;;
    *) echo "text area: $text"; exit 1 ;;
esac

# Back to the view, then the end of the program writes the master list.
xdotool key --window "$id" F5
wait_title "Quillon - Task"
ended=""
for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || { ended=1; break; }
    win=$(xdotool search --onlyvisible --name '^Quillon - ' 2>/dev/null | head -1 || true)
    if [ -n "$win" ]; then
        xdotool windowfocus --sync "$win" 2>/dev/null || true
        xdotool key --window "$win" alt+F4 2>/dev/null || true
    fi
    sleep 0.25
done
[ -n "$ended" ] || ! kill -0 "$pid" 2>/dev/null || { echo "quillon did not end"; exit 1; }
wait "$pid" || true
master=$(find "$QUILLON_PREFIX" -iname 'MASTERTK.QLN' | head -1)
[ -n "$master" ] || { echo "no MASTERTK.QLN in the prefix"; exit 1; }
mflag=$(od -An -tu1 -N 1 "$master" | tr -d ' ')
[ "$mflag" = 1 ] || { echo "flag of master row 0: $mflag"; exit 1; }
mtext=$(dd if="$master" bs=1 skip=2079 count=7 status=none | od -An -c | tr -d ' \n')
[ "$mtext" = 'Taxes177177' ] || { echo "master text: $mtext"; exit 1; }
echo ok
