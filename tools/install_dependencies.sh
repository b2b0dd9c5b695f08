#!/bin/sh
# Installs the Debian packages the build needs, when some are missing.
# Usage: install_dependencies.sh [--packaging] [extra packages...]
# --packaging adds what building and checking the Debian package takes.
set -e
packages="cmake g++ make pkg-config libsdl2-dev console-data zlib1g-dev libgtest-dev libgmock-dev libbenchmark-dev libchafa-dev tmux xvfb xdotool"
# The ride log, the PNG pictures, the heart-rate strap, the terminal's sound, and what the
# tests read them back with (the sqlite3 shell, ImageMagick, a fake BlueZ, the FIT decoder).
packages="$packages libsqlite3-dev sqlite3 libpng-dev imagemagick libsdbus-c++-dev libsystemd-dev dbus python3-dbusmock libasound2-dev nodejs x11-utils"
# The suite is run again on dates years ahead, under libfaketime.
packages="$packages libfaketime"
# npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
command -v npm >/dev/null 2>&1 || packages="$packages npm"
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
# Another apt at work (an unattended upgrade, say) holds the lock: wait for it a while.
lock="-o DPkg::Lock::Timeout=600"
if [ "$(id -u)" = 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get $lock update -q
  DEBIAN_FRONTEND=noninteractive apt-get $lock install -y -q $missing
elif command -v sudo >/dev/null 2>&1; then
  sudo DEBIAN_FRONTEND=noninteractive apt-get $lock update -q
  sudo DEBIAN_FRONTEND=noninteractive apt-get $lock install -y -q $missing
else
  echo "These Debian packages are missing:$missing" >&2
  echo "Install them as root (apt-get install$missing), then run this again." >&2
  exit 1
fi
