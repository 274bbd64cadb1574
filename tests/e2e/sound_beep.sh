#!/usr/bin/env bash
# The beep through the sound output in a real window: quillon starts on a fresh
# prefix whose prefix.ini sends sound to a WAV file, F4 shows the calendar at
# 6:10 (faketime), Tab takes the row editor to the 6:00 row, and Up is pressed
# until it stands on the first slot and then twice more, which beeps twice.
# After File > Exit the file must hold two 60 ms beeps (2646 frames) of 22050 Hz
# mono 16-bit PCM, and nothing of ALSA may have reached stderr.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime sox -- "$@"
quillon=${2:?usage: sound_beep.sh <path of quillon>}
qln_fresh_prefix
mkdir -p "$QUILLON_PREFIX"
wav=$work/beeps.wav
printf '[Drives]\r\nC=c\r\nH=~\r\nZ=/\r\n\r\n[Environment]\r\nPATH=\r\n\r\n[sound]\r\noutput=wav:%s\r\n' \
    "$wav" > "$QUILLON_PREFIX/prefix.ini"

faketime -f '@2026-06-15 06:10:00' "$quillon" 2> "$work/stderr" &
pid=$!
id=$(qln_find_window '^Quillon - ')
for _ in $(seq 1 50); do
    [ "$(xdotool getwindowname "$id")" = "Quillon - Calendar" ] && break
    xdotool windowfocus --sync "$id" 2> /dev/null || true
    xdotool key --window "$id" F4
    sleep 0.2
done
[ "$(xdotool getwindowname "$id")" = "Quillon - Calendar" ] || { echo "no calendar view"; exit 1; }
sleep 0.3
xdotool key --window "$id" Tab
sleep 0.2
# 6:00 -> 5:30 -> 5:00, then two beeps, far enough apart not to cut each other off
for _ in 1 2 3 4; do
    xdotool key --window "$id" Up
    sleep 0.3
done

# File > Exit
xdotool key --window "$id" alt+f
sleep 0.3
xdotool key --window "$id" x
ended=""
for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || { ended=1; break; }
    sleep 0.25
done
[ -n "$ended" ] || ! kill -0 "$pid" 2>/dev/null || { echo "quillon did not end"; exit 1; }
wait "$pid" || true
pid=""

if grep -q 'ALSA' "$work/stderr"; then
    echo "ALSA on stderr:"; cat "$work/stderr"; exit 1
fi
[ -f "$wav" ] || { echo "no $wav"; exit 1; }
size=$(stat -c %s "$wav")
header=$(od -An -tx1 -N 44 "$wav" | tr -d ' \n')
# RIFF, 36 + 5292, WAVE, fmt  16, PCM, 1 channel, 22050, 44100, 2, 16, data 5292
expected=52494646d014000057415645666d742010000000010001002256000044ac00000200100064617461ac140000
[ "$header" = "$expected" ] || { echo "header $header (size $size)"; exit 1; }
[ "$size" = 5336 ] || { echo "size $size"; exit 1; }
info=$(sox --i "$wav")
grep -q 'Duration       : 00:00:00.12 = 2646 samples' <<< "$info" || { echo "$info"; exit 1; }
echo ok
