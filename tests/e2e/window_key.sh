#!/usr/bin/env bash
# A key typed on a real X display (Xvfb, driven by xdotool) reaches the
# procedure of a window of ours as key-down and character messages.
# Usage: window_key.sh <path of quillon>; the probe program is found through
# QLN_KEYPROBE or beside the build's tests.
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  probe=$2 out=$3
  export QT_QPA_PLATFORM=xcb
  "$probe" > "$out" 2>/dev/null &
  pid=$!
  for _ in $(seq 100); do grep -q '^ready' "$out" && break; sleep 0.1; done
  id=$(awk '/^ready/ {print $2}' "$out")
  [ -n "$id" ] || { echo "the probe window did not appear"; kill "$pid"; exit 1; }
  xdotool windowfocus --sync "$id"
  xdotool key --delay 50 a shift+b Return q
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; echo "the probe did not end"; exit 1; fi
  wait "$pid" || true
  exit 0
fi

quillon=${1:?usage: window_key.sh <path of quillon>}
probe=${QLN_KEYPROBE:-$(cd "$(dirname "$quillon")/.." && pwd)/tests/qln_key_probe}
[ -x "$probe" ] || { echo "no probe program at $probe"; exit 1; }
for tool in xvfb-run xdotool; do command -v "$tool" > /dev/null || { echo "$tool is missing"; exit 1; }; done

out=$(mktemp)
trap 'rm -f "$out"' EXIT
xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$probe" "$out"

expect() { grep -qx "$1" "$out" || { echo "missing \"$1\" in:"; cat "$out"; exit 1; }; }
expect "down 65"    # A
expect "char 97"    # a
expect "char 66"    # B with Shift
expect "down 13"    # Enter
expect "char 13"
expect "char 113"   # q
echo "keys reached the window procedure:"; tr "\n" " " < "$out"; echo
