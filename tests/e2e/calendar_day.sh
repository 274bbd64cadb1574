#!/usr/bin/env bash
# The calendar view in a real window on a fixed day: quillon starts on a fresh
# prefix at 6:10 on 15 June 2026 (faketime), F4 shows the calendar, Tab takes
# the row editor to the first event row shown (6:00), "Lunch" is typed and F2
# leaves the view; the day's record of QLNCAL126.QLN must then hold the title
# as entry 2 with slot 2 in use.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    for tool in xvfb-run xdotool faketime; do
        command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
quillon=${2:?usage: calendar_day.sh <path of quillon>}
work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb FAKETIME_DONT_FAKE_MONOTONIC=1
# faketime comes in by LD_PRELOAD, ahead of a sanitizer build's runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

faketime -f '@2026-06-15 06:10:00' "$quillon" &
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
