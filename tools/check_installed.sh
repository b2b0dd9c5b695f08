#!/bin/sh
# Checks an installed tree: the desktop entry and the metainfo validate, the entry's
# command is the installed program, the icons are PNGs of their sizes, and nothing
# installed names console-data's font folder.
# Usage: check_installed.sh <root> <program as installed, e.g. /usr/bin/rideometrics>
set -e
root=${1%/}
program=$2
share="$root/usr/share"
desktop-file-validate "$share/applications/rideometrics.desktop"
appstreamcli validate --no-net "$share/metainfo/org.rideometrics.rideometrics.metainfo.xml"

grep -qx 'Exec=rideometrics --home' "$share/applications/rideometrics.desktop"
grep -qx 'Exec=rideometrics --home --progress --window' "$share/applications/rideometrics.desktop"
[ -x "$root$program" ] || { echo "no program at $root$program" >&2; exit 1; }
# The desktop starts it by name, from the PATH a Debian user has.
found=$(PATH="$(dirname "$root$program"):/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games" \
  command -v rideometrics)
[ "$found" = "$root$program" ] || { echo "rideometrics resolves to $found" >&2; exit 1; }

for size in 16 22 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/rideometrics.png"
  file "$icon" | grep -q "PNG image data, $size x $size" || { echo "bad icon $icon" >&2; exit 1; }
done
for f in "$share/rideometrics/spinloge.pic" "$share/man/man6/rideometrics.6.gz" \
  "$share/doc/rideometrics/README.md" "$share/doc/rideometrics/LICENSE" \
  "$root/usr/lib/rideometrics/rideometrics-sdl.so" "$root/usr/lib/rideometrics/rideometrics-alsa.so" \
  "$root/usr/lib/rideometrics/rideometrics-bluez.so" "$root/usr/lib/rideometrics/rideometrics-chafa.so" \
  "$root/usr/lib/rideometrics/rideometrics-png.so"; do
  [ -f "$f" ] || { echo "missing $f" >&2; exit 1; }
done
if grep -rl consolefonts "$root$program" "$root/usr/lib/rideometrics"; then
  echo "the installed program still reads console-data's fonts" >&2
  exit 1
fi
echo "installed tree under $root: fine"
