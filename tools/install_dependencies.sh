#!/bin/sh
# Installs the Debian packages the build needs, when some are missing.
# Usage: install_dependencies.sh [--tests] [--packaging] [extra packages...]
# Alone: what building and running the program take. --tests adds what the test suite
# and the benchmarks take; --packaging what building and checking the Debian package takes.
set -e
# The program: the window, the terminal's pictures and sound, the console fonts, the ride
# log, the PNG pictures, the heart-rate strap's D-Bus, and the web front end's server (Boost.Beast),
# token hashes (Nettle) and QR code.
packages="cmake g++ make pkg-config libsdl2-dev console-data zlib1g-dev libchafa-dev"
packages="$packages libsqlite3-dev libpng-dev libsdbus-c++-dev libsystemd-dev libasound2-dev"
packages="$packages libboost-dev nettle-dev libqrencode-dev"
while [ $# -gt 0 ]; do
  case "$1" in
  --tests)
    # GoogleTest and Google Benchmark; the terminal, window and desktop the tests drive; what
    # they read results back with (the sqlite3 shell, ImageMagick, the FIT decoder on Node,
    # groff for the manual page); a fake BlueZ on a private bus; and libfaketime for the suite
    # on dates years ahead.
    packages="$packages libgtest-dev libgmock-dev libbenchmark-dev tmux xvfb xdotool x11-utils"
    packages="$packages sqlite3 imagemagick nodejs dbus python3-dbusmock libfaketime groff-base"
    # The phone's page in a real browser: headless Chromium driven by Selenium; ZBar reads
    # the pairing page's QR code back.
    packages="$packages chromium chromium-driver python3-selenium zbar-tools"
    # npm comes with some builds of nodejs; Debian's own nodejs needs its npm package.
    command -v npm >/dev/null 2>&1 || packages="$packages npm"
    ;;
  --packaging)
    packages="$packages dpkg-dev file fakeroot lintian desktop-file-utils appstream util-linux"
    ;;
  *) break ;;
  esac
  shift
done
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
