#!/usr/bin/env bash
# Opens cardfiles as a user does and reads the card on screen through the
# accessibility bus: quillon on a three-card file from the command line, a
# second file through File > Open, an edit typed at the keyboard, File > Save,
# then the bytes of both files (cardfile_open_edit_save.py does the driving).
# Always on its own Xvfb display and its own D-Bus session and accessibility
# bus, never the desktop's.
# Usage: cardfile_open_edit_save.sh <path of quillon>
set -euo pipefail

quillon=${1:?usage: cardfile_open_edit_save.sh <path of quillon>}
quillon=$(realpath "$quillon")
here=$(cd "$(dirname "$0")" && pwd)
for tool in xvfb-run dbus-run-session xdotool /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
done
# Debian's python, which has pyatspi, whatever python comes first in PATH.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2> /dev/null || { echo "python3-pyatspi is missing"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
log=$work/log

# The buses' daemons write to the log, never to this script's output, so that
# one of them outliving the session cannot hold the test runner's pipe.
rc=0
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS \
    XDG_RUNTIME_DIR="$work/run" QUILLON_PREFIX="$work/prefix" QUILLON_PREPARE_PREFIX=1 \
    QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    timeout -k 5 100 xvfb-run -a -s "-screen 0 1024x768x24" \
    dbus-run-session -- "$python" "$here/cardfile_open_edit_save.py" "$quillon" "$work" \
    > "$log" 2>&1 < /dev/null || rc=$?
if [ "$rc" -ne 0 ]; then
    [ "$rc" -eq 124 ] && echo "the run did not end within 100 seconds"
    cat "$log"
    exit 1
fi
grep '^ok' "$log"
