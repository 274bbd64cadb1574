#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# calls apt-get when something is missing. When another package manager holds
# its lock (an unattended upgrade, a software centre) it says so and waits, up
# to QLN_LOCK_TIMEOUT seconds (default 900).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev clang-format
  fonts-liberation2 libfontconfig-dev
  xvfb xdotool faketime poppler-utils
  libasound2-dev sox
  at-spi2-core python3-pyatspi dbus-daemon
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

((${#missing[@]})) || exit 0

lock_files=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
            /var/cache/apt/archives/lock)
lock_timeout=${QLN_LOCK_TIMEOUT:-900}

# The process that holds one of the package manager's locks, or nothing.
# /proc/locks names a lock's file by device and inode and needs no root.
lock_holder() {
  local f dev id
  for f in "${lock_files[@]}"; do
    [ -e "$f" ] || continue
    dev=$((16#$(stat -c %D "$f")))
    id=$(printf '%02x:%02x:%s' $(((dev >> 8) & 0xfff)) $(((dev & 0xff) | ((dev >> 12) & 0xfff00))) \
      "$(stat -c %i "$f")")
    # Lines with "->" are processes waiting for a lock, not holding it.
    awk -v id="$id" '/->/ { next } { for (i = 2; i <= NF; i++) if ($i == id) { print $(i - 1); exit } }' \
      /proc/locks
  done | head -n 1
}

wait_for_lock() {
  local pid waited=0
  pid=$(lock_holder)
  [ -n "$pid" ] || return 0
  echo "setup: waiting for another package manager to finish" \
    "(process $pid, $(cat "/proc/$pid/comm" 2>/dev/null || echo unknown), holds its lock)..."
  while [ -n "$(lock_holder)" ]; do
    if ((waited >= lock_timeout)); then
      echo "setup: the package manager's lock is still held after ${lock_timeout}s; run this again when it is free" >&2
      exit 1
    fi
    sleep 2
    waited=$((waited + 2))
  done
}

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive

# apt-get waits for the dpkg lock by itself (DPkg::Lock::Timeout) but not for
# the package lists' lock, so every call waits first, and is tried again when
# another package manager took the lock in between.
apt_get() {
  local tries=0 rc
  while :; do
    wait_for_lock
    "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$lock_timeout" "$@" && return 0
    rc=$?
    [ -n "$(lock_holder)" ] && ((++tries < 3)) || return "$rc"
  done
}

echo "setup: installing ${missing[*]}"
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
