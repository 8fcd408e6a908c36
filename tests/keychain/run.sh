#!/usr/bin/env bash
# Runs the Secret Service keychain's test (the binary given) against a gnome-keyring of its own on
# a private session bus, in a temporary HOME, then with no session bus at all. Needs no desktop
# session and works as root.
set -euo pipefail

# One suite in the phase it was written for; a skipped test means the phases got mixed up.
run_phase() {
  local title=$1 phase=$2 filter=$3 log
  log=$(mktemp -p "$WORK")
  echo "== keychain: $title"
  if ! QUILLMAR_KEYCHAIN_TEST=$phase "$BINARY" --gtest_filter="$filter" >"$log" 2>&1; then
    cat "$log"
    return 1
  fi
  grep -E '^\[ +(OK|PASSED|SKIPPED) +\]' "$log"
  if grep -q '^\[  SKIPPED \]' "$log" || ! grep -q '^\[  PASSED  \] [1-9]' "$log"; then
    echo "the $phase phase did not run all its tests" >&2
    return 1
  fi
}

if [[ ${1:-} == --on-private-bus ]]; then
  # Inside dbus-run-session: the keyring, unlocked with a throw-away password.
  printf %s quillmar-test | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$WORK/keyring.log" 2>&1 &
  daemon=$!
  trap 'kill "$daemon" 2>/dev/null || true; wait "$daemon" 2>/dev/null || true' EXIT
  # A client that came before the daemon owns the name would have the bus start a second one.
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true' && break
    kill -0 "$daemon" 2>/dev/null || break
    sleep 0.05
  done
  if ! kill -0 "$daemon" 2>/dev/null; then
    echo "gnome-keyring-daemon did not start:" >&2
    cat "$WORK/keyring.log" >&2
    exit 1
  fi
  run_phase "a keyring of its own" keyring 'Keyring.*'
  # Last on this keyring: it stays locked.
  run_phase "the same keyring, locked" locked 'LockedKeyring.*'
  exit 0
fi

BINARY=$(readlink -f "${1:?usage: run.sh SECRET_SERVICE_KEYCHAIN_TEST_BINARY}")
for tool in dbus-run-session dbus-send gnome-keyring-daemon secret-tool; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: install the Debian packages dbus, gnome-keyring and libsecret-tools" >&2
    exit 1
  fi
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export WORK BINARY
export HOME=$WORK/home
export XDG_DATA_HOME=$HOME/.local/share XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$WORK/run
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No display: a prompt would wait for someone to answer it.
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS

# The bus's own chatter (prompters it failed to start) is shown only when something failed.
if ! dbus-run-session -- "$(readlink -f "$0")" --on-private-bus 2>"$WORK/bus.log"; then
  cat "$WORK/bus.log" >&2
  exit 1
fi

# Without a bus: an address where nothing listens, and none at all (no display to start one by).
DBUS_SESSION_BUS_ADDRESS=unix:path=$WORK/no-bus \
  run_phase "a bus address where nothing listens" no-bus 'NoSessionBus.*'
run_phase "no bus address" no-bus 'NoSessionBus.*'
