#!/usr/bin/env bash
# The automatic call forward at start-up: on 15 June 2026 (faketime), with
# AUTOCALLFORWARD=1 and an unfinished call on 13 June in CALL126.QLN (written
# by qln_forward_fixture), quillon starts and is closed again; the call must
# then be row 0 of record 165 (15 June) and record 163 (13 June) empty.
# Always on an X server of its own, never the desktop's.
set -euo pipefail
. "$(dirname "$0")/quillon_e2e.bash"
qln_own_display faketime -- "$@"
quillon=${2:?usage: auto_call_forward.sh <path of quillon>}
fixture=${QLN_FORWARD_FIXTURE:?QLN_FORWARD_FIXTURE names qln_forward_fixture}
qln_fresh_prefix

QT_QPA_PLATFORM=offscreen "$fixture" 126 5 13

faketime -f '@2026-06-15 09:00:00' "$quillon" &
pid=$!
# Alt+F4 to the window shown; Qt may replace a window it has just mapped, so
# the window is looked up again for each try until the program has ended.
ended=""
for _ in $(seq 1 40); do
    kill -0 "$pid" 2>/dev/null || { ended=1; break; }
    id=$(xdotool search --onlyvisible --name '^Quillon - ' 2>/dev/null | head -1 || true)
    if [ -n "$id" ]; then
        xdotool windowfocus --sync "$id" 2>/dev/null || true
        xdotool key --window "$id" alt+F4 2>/dev/null || true
    fi
    sleep 0.25
done
[ -n "$ended" ] || ! kill -0 "$pid" 2>/dev/null || { echo "quillon did not end"; exit 1; }
wait "$pid" || true

file=$(find "$QUILLON_PREFIX" -iname 'CALL126.QLN' | head -1)
[ -n "$file" ] || { echo "no CALL126.QLN in the prefix"; exit 1; }
record() { dd if="$file" bs=1000 skip="$1" count=1 status=none | od -An -c -N 70 | tr -d ' \n'; }
to=$(record 165)
from=$(record 163)
# Status 0, row 0 CallUse|CallPlease (0x81), then the call text.
case "$to" in
    '\0201\0'*) ;;
    *) echo "record 165: $to"; exit 1 ;;
esac
dd if="$file" bs=1 skip=$((165 * 1000 + 50)) count=10 status=none | grep -q 'Ring Vera' ||
    { echo "record 165 lacks the call"; exit 1; }
flag=$(od -An -tu1 -j $((163 * 1000 + 1)) -N 1 "$file" | tr -d ' ')
[ "$flag" = 0 ] || { echo "record 163 row 0 flags: $flag"; exit 1; }
text=$(dd if="$file" bs=1 skip=$((163 * 1000 + 50)) count=2 status=none | od -An -c | tr -d ' \n')
[ "$text" = '177177' ] || { echo "record 163 text: $text ($from)"; exit 1; }
echo ok
