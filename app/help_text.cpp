#include "app/help_text.h"

#ifndef RIDEO_VERSION
#error "RIDEO_VERSION comes from the build's project version"
#endif

std::string helpText() {
  return R"(Usage: rideometrics [--home] [--terminal | --window] [--heart-rate=VALUE]
                   [--bike=VALUE] [--wheel-mm=N]
       rideometrics --report [--json | --csv] [--home]
       rideometrics --history [--rider N] [--json | --csv] [--home]
       rideometrics --export-fit FOLDER [--rider N] [--home]
       rideometrics --progress [--rider N] [--png FILE | --window] [--home]
       rideometrics -h | --help | -V | --version

RIDEOMETRICS coaches workouts on a stationary exercise bicycle: seven rider
profiles, a training plan from each rider's level, and timed rides with an
animated cyclist, a colour-coded phase panel and speaker tones. It runs in a
window when a display is reachable, else in its terminal (at least 80x25).

Files: spinlog.dat (the riders, 74 bytes each), spinloge.pic (the cyclist's
pictures) and ridelog.db (every ride, SQLite) in the folder the program is
started in. With --home they live in $XDG_DATA_HOME/rideometrics (by default
~/.local/share/rideometrics), which is made where missing and given the
installed picture file where it has none (the commands that only read make
nothing there).

Options:
  --home     use the per-user folder instead of the current one
  --terminal draw in the terminal the program was started from, even where a
             display is reachable (the way to sixel, kitty and iTerm2 pictures)
  --window   draw in a window, or end with a message (status 1) when none opens
  --heart-rate=VALUE
             the Bluetooth heart-rate strap: off, auto (the default: one BlueZ
             knows, else the first one found) or its address AA:BB:CC:DD:EE:FF;
             overrides RIDEOMETRICS_HEART_RATE
  --bike=VALUE
             the bike's Bluetooth sensors (Fitness Machine, Cycling Power or
             Cycling Speed and Cadence): off, auto (the default) or an address,
             as --heart-rate takes them; overrides RIDEOMETRICS_BIKE
  --wheel-mm=N
             the wheel's circumference for speed from wheel revolutions, 1000
             to 3000 (the default 2105); overrides RIDEOMETRICS_WHEEL_MM
  --report   print where each rider stands and what the next rides will do, then
             end; it only reads spinlog.dat and changes nothing
  --history  print every ride of ridelog.db, oldest first, then end; it only
             reads the log and changes nothing
  --json     --report or --history as JSON: an array of one object per rider
             (per ride for --history, keyed by the log's column names)
  --csv      the same as CSV: a header row and one row per rider (or ride)
  --export-fit FOLDER
             write each logged ride as a FIT activity file into FOLDER (made
             where missing), for training sites and watch apps; prints each path
  --progress print one rider's last twelve weeks from the ride log as a picture:
             minutes a week against the level's target, and the level; then end
             (with --window: shown in a window until a key is pressed)
  --png FILE with --progress: write the page to FILE as a 1280x960 PNG instead
  --rider N  with --history, --export-fit or --progress: the rider in slot N
             (1 to 7) only; --progress takes the one who rode last by default
  -h, --help     print this help and end
  -V, --version  print the version and end

Environment:
  RIDEOMETRICS_GRAPHICS  how the terminal shows the pictures: auto (the default:
             asked of the terminal), sixel, kitty, iterm, symbols or blocks
  RIDEOMETRICS_HEART_RATE  the strap, as --heart-rate takes it (which wins)
  RIDEOMETRICS_BIKE  the bike, as --bike takes it (which wins)
  RIDEOMETRICS_WHEEL_MM  the wheel's circumference, as --wheel-mm takes it
  DISPLAY, WAYLAND_DISPLAY  where a window can open
  XDG_DATA_HOME, HOME  where --home finds the per-user folder

Keys: Enter after the health warning; a slot number 1 to 7 and Enter to pick a
rider; on the summary C (change rider), E (edit or reset), S (start a workout)
or X (exit), then Enter. Esc stops a workout. Ctrl+C stops the program with
the report "*Break*", which waits for a key. In the window, Alt+Enter toggles
full screen. F2 at any prompt shows the rider's progress page; any key returns.

Exit status: 0 after X (or a closed window), a report, a history, an export, a
progress page, --help or --version; 1 after a fatal report, when the per-user
folder, the profile file, the ride log or a file to write cannot be used, or
when --window opens no window; 2 for a command line it does not take; 130
after Ctrl+C.
)";
}

std::string versionText() {
  return std::string("rideometrics ") + RIDEO_VERSION + "\n";
}
