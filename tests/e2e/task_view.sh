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
if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool faketime; do
        command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
quillon=${2:?usage: task_view.sh <path of quillon>}
work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb FAKETIME_DONT_FAKE_MONOTONIC=1
# faketime comes in by LD_PRELOAD, ahead of a sanitizer build's runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

faketime -f '@2026-06-15 09:00:00' "$quillon" &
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
