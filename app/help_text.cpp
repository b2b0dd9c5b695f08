#include "app/help_text.h"

#ifndef RIDEO_VERSION
#error "RIDEO_VERSION comes from the build's project version"
#endif

std::string helpText() {
  return R"(Usage: rideometrics [--home] [--terminal | --window] [--heart-rate=VALUE]
       rideometrics --report [--json | --csv] [--home]
       rideometrics -h | --help | -V | --version

RIDEOMETRICS coaches workouts on a stationary exercise bicycle: seven rider
profiles, a training plan from each rider's level, and timed rides with an
animated cyclist, a colour-coded phase panel and speaker tones. It runs in a
window when a display is reachable, else in its terminal (at least 80x25).

Files: spinlog.dat (the riders, 74 bytes each) and spinloge.pic (the cyclist's
pictures) in the folder the program is started in. With --home they live in
$XDG_DATA_HOME/rideometrics (by default ~/.local/share/rideometrics), which is
made where missing and given the installed picture file where it has none
(a report makes nothing there).

Options:
  --home     use the per-user folder instead of the current one
  --terminal draw in the terminal the program was started from, even where a
             display is reachable (the way to sixel, kitty and iTerm2 pictures)
  --window   draw in a window, or end with a message (status 1) when none opens
  --report   print where each rider stands and what the next rides will do, then
             end; it only reads spinlog.dat and changes nothing
  --json     the report as JSON: an array of one object per rider
  --csv      the report as CSV: a header row and one row per rider
  --heart-rate=VALUE
             the Bluetooth heart-rate strap: off, auto (the default: one BlueZ
             knows, else the first one found) or its address AA:BB:CC:DD:EE:FF;
             overrides RIDEOMETRICS_HEART_RATE
  -h, --help     print this help and end
  -V, --version  print the version and end

Environment:
  RIDEOMETRICS_GRAPHICS  how the terminal shows the pictures: auto (the default:
             asked of the terminal), sixel, kitty, iterm, symbols or blocks
  DISPLAY, WAYLAND_DISPLAY  where a window can open
  XDG_DATA_HOME, HOME  where --home finds the per-user folder
  RIDEOMETRICS_HEART_RATE  the strap, as --heart-rate takes it (which wins)

Keys: Enter after the health warning; a slot number 1 to 7 and Enter to pick a
rider; on the summary C (change rider), E (edit or reset), S (start a workout)
or X (exit), then Enter. Esc stops a workout. Ctrl+C stops the program with
the report "*Break*", which waits for a key. In the window, Alt+Enter toggles
full screen.

Exit status: 0 after X (or a closed window), a report, --help or --version;
1 after a fatal report, when the per-user folder or the profile file cannot be
used, or when --window opens no window; 2 for a command line it does not take; 130 after Ctrl+C.
)";
}

std::string versionText() {
  return std::string("rideometrics ") + RIDEO_VERSION + "\n";
}
