#!/bin/sh
# Installs the Debian packages the build needs, when some are missing.
# Usage: install_dependencies.sh [--packaging] [extra packages...]
# --packaging adds what building and checking the Debian package takes.
set -e
packages="cmake g++ make pkg-config libsdl2-dev libasound2-dev console-data zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libchafa-dev tmux xvfb xdotool"
if [ "$1" = --packaging ]; then
  shift
  packages="$packages dpkg-dev file fakeroot lintian desktop-file-utils appstream util-linux"
fi
packages="$packages $*"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing"
if [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get update -q
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
elif command -v sudo >/dev/null 2>&1; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get update -q
  sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root (apt-get install$missing), then run this again." >&2
  exit 1
fi
