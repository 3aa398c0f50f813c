#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need; only what is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev
  dbus-daemon
  libncurses-dev tmux jq
  clang libclang-rt-dev
  # draws the icon's pictures
  librsvg2-bin
  # the window tests: the common desktop fonts, and a real X server with a window manager
  fonts-dejavu-core fonts-noto-core fonts-liberation2 xvfb openbox imagemagick x11-utils xdotool
  # makes the Debian package, and checks it and the installed files
  dpkg-dev file desktop-file-utils appstream man-db groff-base mandoc lintian
  # a share that can be frozen, for the tests of a share that stops answering
  libfuse3-dev fuse3 kmod
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi

export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
