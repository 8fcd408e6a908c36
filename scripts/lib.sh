# Shared by scripts/run, scripts/test and scripts/bench: what the project needs on Debian 12.
# shellcheck shell=bash

QUILLMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

DEBIAN_PACKAGES=(
  # build
  git cmake ninja-build g++ clang-14 libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-webengine-dev qt6-webchannel-dev
  libx11-dev libxcb1-dev libsecret-1-0 libsecret-1-dev libbrotli-dev brotli
  nlohmann-json3-dev libicu-dev libsodium-dev libssl-dev libcurl4-openssl-dev
  # desktop integration: opening links, the URL-scheme handler
  xdg-utils desktop-file-utils
  # tests: GoogleTest, a virtual display with a tray host, the keyring, a browser
  libgtest-dev libgmock-dev libcpp-httplib-dev minisign
  xvfb xauth libgl1-mesa-dri trayer xdotool x11-utils x11-xserver-utils xclip imagemagick
  xcompmgr dbus gnome-keyring libsecret-tools chromium
)

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

ensure_debian_packages() {
  local missing=()
  for package in "${DEBIAN_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if ((${#missing[@]})); then
    echo "Installing Debian packages: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

# The web tool chain needs Node.js 20.19 or later, which Debian 12 does not ship.
ensure_node() {
  if ! command -v node >/dev/null 2>&1; then
    echo "Quillmar needs Node.js 20.19 or later (with npm) on PATH; Debian's packages are too old." >&2
    echo "Install it from nodejs.org or your version manager, then run this again." >&2
    exit 1
  fi
  local version
  version=$(node --version | sed 's/^v//')
  local major=${version%%.*} rest=${version#*.}
  local minor=${rest%%.*}
  if ((major < 20 || (major == 20 && minor < 19))); then
    echo "Quillmar needs Node.js 20.19 or later; this is $(node --version)." >&2
    exit 1
  fi
  if ! command -v npm >/dev/null 2>&1; then
    echo "Quillmar needs npm beside Node.js $(node --version)." >&2
    exit 1
  fi
}

build_web() {
  (cd "$QUILLMAR_ROOT/web" && npm ci --no-audit --no-fund && npm run build)
}

build_preset() {
  cmake --preset "$1" -S "$QUILLMAR_ROOT" >/dev/null
  cmake --build --preset "$1"
}

# Starts Xvfb on a free display with trayer as the tray host; sets DISPLAY.
start_virtual_display() {
  local display=${1:-}
  if [[ -z $display ]]; then
    for n in $(seq 90 150); do
      if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=$n; break; fi
    done
  fi
  Xvfb ":$display" -screen 0 1280x800x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  export DISPLAY=":$display"
  for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
  # The work area leaves room for the tray host's panel at the top.
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 24, 1280, 776' >/dev/null 2>&1 || true
  trayer --edge top --align right --widthtype request --height 24 --SetDockType true \
    --transparent false >/dev/null 2>&1 &
  TRAYER_PID=$!
}
