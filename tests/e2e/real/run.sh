#!/usr/bin/env bash
# The real program's end-to-end suites under Xvfb. The program is $QUILLMAR_BIN, else
# build/default/quillmar. Needs Xvfb, trayer, xdotool, x11-utils, xclip and imagemagick; the sharing
# suite also dbus, gnome-keyring, libsecret-tools (secret-tool) and openssl; the update suite
# minisign and openssl.
set -euo pipefail
cd "$(dirname "$0")"
source ../../../scripts/lib.sh
ensure_node
if [[ ! -d node_modules/chrome-remote-interface ]] || [[ package-lock.json -nt node_modules/.package-lock.json ]]; then
  npm ci --no-audit --no-fund --loglevel=error
fi
exec node --test --test-reporter=spec ./*.test.mjs
