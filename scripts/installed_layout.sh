# The installed layout that `scripts/run --install` makes, and that the update installer keeps:
#   <root>/versions/<version>/quillmar   one folder per version, side by side
#   <root>/current -> versions/<version>  the version that starts
# <root> is $XDG_DATA_HOME/quillmar (~/.local/share/quillmar without it), beside the application
# data directory ($XDG_DATA_HOME/<application identifier>), never inside it.
# shellcheck shell=bash

installed_root() {
  local data_home=${XDG_DATA_HOME:-}
  [[ $data_home == /* ]] || data_home=$HOME/.local/share
  echo "$data_home/quillmar"
}

# What the desktop entry and a restart start.
installed_program() {
  echo "$(installed_root)/current/quillmar"
}

# Installs PROGRAM as version VERSION and makes `current` name it. The folder is filled under a
# staging name and renamed into place, and `current` is replaced by renaming a new link over it,
# so at no moment does `current` name a half-copied program.
install_version() {
  local program=$1 version=$2 root
  root=$(installed_root)
  local staging=$root/versions/.staging
  rm -rf "$staging" "$root/.current.new"
  mkdir -p "$staging"
  install -m 755 "$program" "$staging/quillmar"
  rm -rf "${root:?}/versions/$version"
  mv "$staging" "$root/versions/$version"
  ln -s "versions/$version" "$root/.current.new"
  mv -T "$root/.current.new" "$root/current"
}

# Registers the quillmar:// link handler and the icon for this user; the entry starts EXEC.
register_desktop_entry() {
  local exec=$1
  local data_home=${XDG_DATA_HOME:-}
  [[ $data_home == /* ]] || data_home=$HOME/.local/share
  local applications=$data_home/applications
  mkdir -p "$applications"
  sed "s|^Exec=.*|Exec=$exec %u|" "$QUILLMAR_ROOT/config/quillmar.desktop" \
    >"$applications/quillmar.desktop"
  update-desktop-database "$applications" >/dev/null 2>&1 || true
  xdg-mime default quillmar.desktop x-scheme-handler/quillmar >/dev/null 2>&1 || true

  # The icon the desktop entry names, in this user's hicolor theme.
  local icons=$data_home/icons/hicolor size
  for size in 32 128 256; do
    install -D -m 644 "$QUILLMAR_ROOT/config/icons/${size}x${size}.png" \
      "$icons/${size}x${size}/apps/quillmar.png"
  done
  # A cache there that is not refreshed would hide the new icon; without one, desktops look it up.
  if [[ -f $icons/icon-theme.cache ]] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
    gtk-update-icon-cache --quiet --ignore-theme-index "$icons" >/dev/null 2>&1 || true
  fi
}
