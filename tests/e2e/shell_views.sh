#!/usr/bin/env bash
# Starts quillon under Xvfb on a fresh prefix, presses F4 and expects the
# title to change to the calendar's; then a second copy must refuse to start.
# Always on an X server of its own, never the desktop's, and every key goes to
# a window of the test.
set -euo pipefail
if [ "${1:-}" != "--inside" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
fi
quillon=${2:?usage: shell_views.sh <path of quillon>}
work=$(mktemp -d)
trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
# A real window on the X display, whatever the environment asks of Qt.
export QT_QPA_PLATFORM=xcb
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

run() {
    "$quillon" &
    pid=$!
    local id=""
    for _ in $(seq 1 100); do
        id=$(xdotool search --name '^Quillon - ' 2>/dev/null | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.1
    done
    [ -n "$id" ] || { echo "no Quillon window"; exit 1; }
    title=$(xdotool getwindowname "$id")
    [ "$title" = "Quillon - (untitled)" ] || { echo "first title: $title"; exit 1; }
    xdotool windowfocus --sync "$id"
    xdotool key --window "$id" F4
    for _ in $(seq 1 50); do
        title=$(xdotool getwindowname "$id")
        [ "$title" = "Quillon - Calendar" ] && break
        sleep 0.1
    done
    [ "$title" = "Quillon - Calendar" ] || { echo "after F4: $title"; exit 1; }

    # A second copy refuses and ends; the first keeps running.
    timeout 20 "$quillon" </dev/null >/dev/null 2>&1 &
    second=$!
    # Its message box (titled with the product caption) is answered with Enter.
    box=""
    for _ in $(seq 1 100); do
        box=$(xdotool search --onlyvisible --name '^Quillon$' 2>/dev/null | head -1 || true)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || { echo "the second copy showed no box"; exit 1; }
    # Enter until the box is answered: on a busy machine the box may show
    # before it takes keys.
    for _ in $(seq 1 20); do
        xdotool windowfocus --sync "$box" 2>/dev/null || true
        # The box may go on the key's press, before its release is sent.
        xdotool key --window "$box" Return 2>/dev/null || true
        sleep 0.5
        kill -0 "$second" 2>/dev/null || break
    done
    rc=0
    wait "$second" || rc=$?
    [ "$rc" -ne 124 ] || { echo "the second copy did not end"; exit 1; }
    kill -0 "$pid" || { echo "first copy ended"; exit 1; }
    echo ok
}

run
