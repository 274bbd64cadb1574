# Sourced by the real-window scripts of this folder (its name keeps it out of
# the *.sh tests they are): each runs on an X server of its own, never the
# desktop's, in a fresh prefix removed at its end.

# qln_own_display [TOOL ...] -- "$@": runs the script again under xvfb-run
# unless it runs there already; xvfb-run, xdotool and the tools named must
# be installed.
qln_own_display() {
    local tools=()
    while [ "$#" -gt 0 ] && [ "$1" != -- ]; do
        tools+=("$1")
        shift
    done
    shift
    [ "${1:-}" = "--inside" ] && return 0
    local tool
    for tool in xvfb-run xdotool "${tools[@]}"; do
        command -v "$tool" > /dev/null || { echo "$tool is missing (bash scripts/setup.sh)"; exit 1; }
    done
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --inside "$@"
}

# qln_fresh_prefix: $work (removed at the end, with the organizer of $pid
# stopped first) and the environment of a fresh prefix in it.
qln_fresh_prefix() {
    work=$(mktemp -d)
    trap '[ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
    export QUILLON_PREFIX=$work/prefix QUILLON_PREPARE_PREFIX=1 XDG_RUNTIME_DIR=$work/run
    export QT_QPA_PLATFORM=xcb FAKETIME_DONT_FAKE_MONOTONIC=1
    # faketime comes in by LD_PRELOAD, ahead of a sanitizer build's runtime.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0"
    mkdir -m 700 -p "$XDG_RUNTIME_DIR"
}

# qln_find_window PATTERN: prints the id of the first window whose name
# matches, waiting up to ten seconds; fails the script after that.
qln_find_window() {
    local found
    for _ in $(seq 1 100); do
        found=$(xdotool search --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "no window named $1" >&2
    exit 1
}

# wait_title TITLE: waits up to five seconds for the main window ($id) to
# carry that caption; fails the script after that.
wait_title() {
    for _ in $(seq 1 50); do
        [ "$(xdotool getwindowname "$id")" = "$1" ] && return 0
        sleep 0.1
    done
    echo "title: $(xdotool getwindowname "$id"), expected $1"
    exit 1
}
