#!/bin/sh
# Runs a program inside its own session bus with an unlocked gnome-keyring, as a user's desktop
# session has: dbus-run-session -- private_session.sh STATE_DIR PROGRAM [ARGS...]
# The keyring keeps its files under $HOME (the test's), its log and the bus address go to
# STATE_DIR, and the program keeps this process's stdout and stderr.
set -eu
state=$1
shift

# A throw-away password: it only has to be the same at every launch on this HOME.
printf %s quillmar-test | gnome-keyring-daemon --foreground --unlock --components=secrets \
  >"$state/keyring.log" 2>&1 &
daemon=$!

# A client that came before the daemon owns the name would have the bus start a second one.
tries=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
  org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; do
  tries=$((tries + 1))
  if ! kill -0 "$daemon" 2>/dev/null || [ "$tries" -gt 200 ]; then
    echo "gnome-keyring-daemon did not start:" >&2
    cat "$state/keyring.log" >&2
    exit 1
  fi
  sleep 0.05
done

# For the test's own clients of this bus (secret-tool).
printf '%s\n' "$DBUS_SESSION_BUS_ADDRESS" >"$state/bus-address.tmp"
mv "$state/bus-address.tmp" "$state/bus-address"
exec "$@"
