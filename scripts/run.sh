#!/usr/bin/env bash
# Installs what is missing, builds the organizer and starts it on the default
# prefix (~/.local/share/quillon, or $QUILLON_PREFIX), made on first start.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
# Without a display Qt aborts with a long message about its platform plugin.
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: quillon needs a display (X11 or Wayland); without one, use: xvfb-run bash scripts/run.sh" >&2
  exit 1
fi
bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" normal --target quillon
# Until the installer exists the organizer prepares the default prefix itself.
QUILLON_PREPARE_PREFIX=1 exec "$root/build/organizer/quillon" "$@"
