#!/usr/bin/env bash
# The keyboard on a real X display (its own Xvfb, keys sent to quillon's own
# windows with xdotool): quillon opens a cardfile of three fields named on the
# command line; F11 opens Card Data Entry, a value is typed into each box with
# Tab between them and Escape adds the card; Alt+F opens the File menu and S
# saves. The saved file must hold the new card with each value in its field.
# Usage: entry_form_keys.sh <path of quillon>
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  quillon=${1:?usage: entry_form_keys.sh <path of quillon>}
  for tool in xvfb-run xdotool; do
    command -v "$tool" > /dev/null || { echo "$tool is missing"; exit 1; }
  done
  # Always a display of its own, whatever DISPLAY the caller has, and no
  # session or accessibility bus of the desktop.
  exec env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$quillon"
fi
quillon=$2

work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
export QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"
mkdir -p "$QUILLON_PREFIX/c"

# Little-endian integers and the pieces of a cardfile, written to stdout.
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }
header() { # <record offset> <index text>
  head -c 8 /dev/zero; le32 "$1"; printf '\0%s' "$2"; head -c $((51 - ${#2})) /dev/zero
}
record() { le16 ${#1}; printf '%s' "$1"; le16 ${#2}; printf '%s' "$2"; }

format=$'F1:\r\nF2:\r\nF3:\r\n'
adams=$'Index:ADAMS\r\nF1: Adams\r\nF2: \r\nF3: \r\n'
cardfile=$QUILLON_PREFIX/c/PEOPLE.CRD
{ # one card, ADAMS
  printf QLN; le16 1; le32 74; printf '\0'
  header $((74 + 2 + ${#format})) ADAMS
  le16 ${#format}; printf '%s' "$format"
  record "$adams" ""
} > "$cardfile"

wait_window() { # <name pattern>: the id of the first visible window of that name
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
visible_windows() { xdotool search --onlyvisible --name '' 2>/dev/null | wc -l; }

"$quillon" "$cardfile" &
pid=$!
main=$(wait_window '^Quillon - .*PEOPLE') || { echo "no Quillon window"; exit 1; }
xdotool windowfocus --sync "$main"
xdotool key --window "$main" F11
form=$(wait_window '^Card Data Entry$') || { echo "F11 opened no Card Data Entry"; exit 1; }
xdotool windowfocus --sync "$form"
sleep 0.3
# The first box has the focus; each Tab must move one box.
xdotool type --delay 30 one
xdotool key --delay 50 Tab
xdotool type --delay 30 two
xdotool key --delay 50 Tab
xdotool type --delay 30 three
xdotool key --delay 50 Escape
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Card Data Entry$' > /dev/null 2>&1 || break
  sleep 0.1
done
if xdotool search --onlyvisible --name '^Card Data Entry$' > /dev/null 2>&1; then
  echo "Escape did not close Card Data Entry"; exit 1
fi

xdotool windowfocus --sync "$main"
before=$(visible_windows)
xdotool key --delay 50 alt+f
opened=""
for _ in $(seq 1 30); do
  [ "$(visible_windows)" -gt "$before" ] && { opened=1; break; }
  sleep 0.1
done
[ -n "$opened" ] || { echo "Alt+F opened no menu"; exit 1; }
xdotool key --delay 50 s

new=$'Index:\r\nF1: one\r\nF2: two\r\nF3: three\r\n'
expected=$work/expected.crd
{ # the new card (empty index text) sorts before ADAMS
  body=$((10 + 128 + 2 + ${#format}))
  printf QLN; le16 2; le32 138; printf '\0'
  header "$body" ""
  header $((body + 4 + ${#new})) ADAMS
  le16 ${#format}; printf '%s' "$format"
  record "$new" ""
  record "$adams" ""
} > "$expected"
for _ in $(seq 1 50); do
  cmp -s "$expected" "$cardfile" && break
  sleep 0.1
done
if ! cmp -s "$expected" "$cardfile"; then
  echo "the saved cardfile is not as expected:"
  od -c "$cardfile" | head -30
  exit 1
fi
echo "Tab moved one box at a time and Alt+F opened the File menu"
