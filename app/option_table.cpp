/*
 * Holds the command line's options, the environment variables and the forms of a run as constant
 * tables, and gives them out as read-only spans. An option's row ties together its spelling, the
 * way it takes a value, the commands it goes with and its two texts, one plain for --help and one
 * in roff. A command is itself an option whose set of commands holds just that one, which is how
 * commandOption and namedCommand get from a mode to a row and back. Only the heading strings are
 * built at run time, so the tables need no set-up call.
 */
#include "app/option_table.h"
#include <bit>

namespace rideo {

namespace {
using enum RunMode;
// Help and Version are left out: their options belong to the Alone group and take nothing beside
// them, so --home is not for them. A command added to RunMode that should take --home must be
// listed here too. The set keeps one bit a mode, so the order in the braces does not matter and a
// mode listed twice changes nothing: modes numbered 0 and 2 would give 1 | 4 = 5. A mode's number
// must stay below the width of unsigned; as this set is constexpr, a larger one here fails to
// compile.
constexpr CommandSet AnyCommand = {Program, Report, History, Progress, ExportFit, Heart};

// In the order --help and the manual list them.
constexpr OptionRow Options[] = {
    {.option = Option::Home,
     .group = OptionGroup::Home,
     .name = "--home",
     .with = AnyCommand,
     .help = "use the per-user folder instead of the current one",
     .manual = R"roff(Keep the files in the per-user folder
.IR $XDG_DATA_HOME/rideometrics
(by default
.IR ~/.local/share/rideometrics ),
made with mode 0700 where it is missing and given the installed picture file where it
has none.
Without it, the program uses the folder it is started in.
This is how the desktop entry starts the program.)roff"},
    {.option = Option::Terminal,
     .group = OptionGroup::Display,
     .name = "--terminal",
     .with = {Program, Progress},
     .excludes = OptionGroup::Png,
     .help = "draw in the terminal the program was started from, even where a\n"
             "display is reachable (the way to sixel, kitty and iTerm2 pictures)",
     .manual =
         R"roff(Draw in the terminal the program was started from, even where a display is reachable.
This is the way to the terminal's pictures (sixel, kitty or iTerm2 images) on a desktop,
as in
.BR "xterm \-ti vt340 \-e rideometrics \-\-home \-\-terminal" .)roff"},
    {.option = Option::Window,
     .group = OptionGroup::Display,
     .name = "--window",
     .with = {Program, Progress},
     .excludes = OptionGroup::Png,
     .help = "draw in a window, or end with a message (status 1) when none opens",
     .manual =
         R"roff(Draw in a window; when none can be opened, say why and end with status 1.)roff"},
    {.option = Option::HeartRate,
     .group = OptionGroup::HeartRate,
     .name = "--heart-rate",
     .value = OptionValue::Joined,
     .valueName = "VALUE",
     .valueNeeded = "off, auto or a device address AA:BB:CC:DD:EE:FF",
     .with = {Program},
     .environment = HeartRateVariable,
     .help = "the Bluetooth heart-rate strap: off, auto (the default: one BlueZ\n"
             "knows, else the first one found) or its address AA:BB:CC:DD:EE:FF;\n"
             "overrides RIDEOMETRICS_HEART_RATE",
     .manual = R"roff(The Bluetooth heart-rate strap, read through BlueZ:
.B off
(none),
.B auto
(the default: a strap BlueZ already knows, connected ones first, else the first one a
discovery finds) or a device address
.IR AA:BB:CC:DD:EE:FF .
It overrides the environment variable
.BR RIDEOMETRICS_HEART_RATE ,
which takes the same values.
While the strap measures, the ride shows the pulse; when it was asked for by address,
or
.B auto
found an adapter but no strap, one line after the program ends says why it was not used.)roff"},
    {.option = Option::Bike,
     .group = OptionGroup::Bike,
     .name = "--bike",
     .value = OptionValue::Joined,
     .valueName = "VALUE",
     .valueNeeded = "off, auto or a device address AA:BB:CC:DD:EE:FF",
     .with = {Program},
     .environment = BikeVariable,
     .help = "the bike's Bluetooth sensors (Fitness Machine, Cycling Power or\n"
             "Cycling Speed and Cadence): off, auto (the default) or an address,\n"
             "as --heart-rate takes them; overrides RIDEOMETRICS_BIKE",
     .manual =
         R"roff(The bike's Bluetooth sensors (a Fitness Machine, a Cycling Power meter or a Cycling Speed
and Cadence sensor), chosen as
.B \-\-heart\-rate
chooses the strap; the strap and the bike may be one device.
While the bike measures, the ride shows its cadence, speed and power.
It overrides
.BR RIDEOMETRICS_BIKE .)roff"},
    {.option = Option::WheelMm,
     .group = OptionGroup::WheelMm,
     .name = "--wheel-mm",
     .value = OptionValue::Joined,
     .valueName = "N",
     .valueNeeded = "a circumference of 1000 to 3000 mm",
     .with = {Program},
     .environment = WheelVariable,
     .help = "the wheel's circumference for speed from wheel revolutions, 1000\n"
             "to 3000 (the default 2105); overrides RIDEOMETRICS_WHEEL_MM",
     .manual =
         R"roff(The wheel's circumference in millimetres (1000 to 3000, by default 2105), for the speed
from a sensor's wheel revolutions.
It overrides
.BR RIDEOMETRICS_WHEEL_MM .)roff"},
    {.option = Option::Serve,
     .group = OptionGroup::Serve,
     .name = "--serve",
     .with = {Program},
     .help = "the console also on a phone's browser at http://127.0.0.1:8377/,\n"
             "paired once by the code printed on standard error",
     .manual = R"roff(Also show the console in a phone's browser at
.B http://127.0.0.1:8377/
(this machine only). A phone pairs once with the six-digit code printed on standard
error (in the window and web-only); it keeps a cookie, whose hash is kept in the file
.I phones
beside the ride log. F3 at a prompt shows the address, the code and a QR code of a link that
pairs the phone which opens it, once.)roff"},
    {.option = Option::ServeAt,
     .group = OptionGroup::Serve,
     .name = "--serve",
     .value = OptionValue::Joined,
     .valueName = "ADDRESS:PORT",
     .valueNeeded = "[ADDRESS:]PORT, a port 1 to 65535",
     .with = {Program},
     .help = "the same at ADDRESS:PORT, or PORT of 127.0.0.1 (0.0.0.0:8377 lets\n"
             "phones on the network in)",
     .manual = R"roff(The same at
.BI http:// ADDRESS : PORT /\fR,
or at
.I PORT
of 127.0.0.1 where the address is left out;
.B 0.0.0.0:8377
lets phones on the network in.)roff"},
    {.option = Option::WebOnly,
     .group = OptionGroup::WebOnly,
     .name = "--web-only",
     .with = {Program},
     .excludes = OptionGroup::Display,
     .help = "the phone's page alone, as when there is no terminal and no\n"
             "display with --serve; X from a phone or SIGTERM ends it",
     .manual = R"roff(The phone's page is the only front end (at the address of
.BR \-\-serve ,
which it implies), as it is with
.B \-\-serve
when standard input is no terminal and no display is reachable. X chosen from a phone, or
SIGTERM, ends the program.)roff"},
    {.option = Option::ForgetPhones,
     .group = OptionGroup::ForgetPhones,
     .name = "--forget-phones",
     .with = {Program},
     .help = "forget every paired phone (the file phones) before starting",
     .manual = R"roff(Forget every paired phone (remove the file
.IR phones )
before starting.)roff"},
    {.option = Option::Report,
     .group = OptionGroup::Command,
     .name = "--report",
     .with = {Report},
     .help = "print where each rider stands and what the next rides will do, with\n"
             "fitness, fatigue and form from ridelog.db, then end; it only reads\n"
             "spinlog.dat and ridelog.db and changes nothing",
     .manual =
         R"roff(Print where each rider stands and what the next rides will do, then end; a rider with
rides whose training load is known from their heart rate also gets fitness, fatigue and
form (see
.BR \-\-heart ).
It only reads
.I spinlog.dat
and
.I ridelog.db
and changes nothing.)roff"},
    {.option = Option::History,
     .group = OptionGroup::Command,
     .name = "--history",
     .with = {History},
     .help = "print every ride of ridelog.db, oldest first, then end; it only\n"
             "reads the log and changes nothing",
     .manual = R"roff(Print every ride of the ride log
.IR ridelog.db ,
oldest first, then end: a table, or with
.B \-\-json
or
.B \-\-csv
the rows keyed by the log's column names (see
.BR "RIDE LOG" ).
It only reads the log; no log is an empty history.)roff"},
    {.option = Option::Json,
     .group = OptionGroup::Format,
     .name = "--json",
     .with = {Report, History},
     .help = "--report or --history as JSON: an array of one object per rider\n"
             "(per ride for --history, keyed by the log's column names)",
     .manual = R"roff(The report as JSON: an array of one object per rider (or, with
.BR \-\-history ,
per ride).)roff"},
    {.option = Option::Csv,
     .group = OptionGroup::Format,
     .name = "--csv",
     .with = {Report, History},
     .help = "the same as CSV: a header row and one row per rider (or ride)",
     .manual = R"roff(The report (or the history) as comma-separated values.)roff"},
    {.option = Option::ExportFit,
     .group = OptionGroup::Command,
     .name = "--export-fit",
     .value = OptionValue::Next,
     .valueName = "FOLDER",
     .valueNeeded = "a folder",
     .with = {ExportFit},
     .help = "write each logged ride as a FIT activity file into FOLDER (made\n"
             "where missing), for training sites and watch apps; prints each path",
     .manual = R"roff(Write each ride of the ride log as a FIT activity file into
.I FOLDER
(made where missing), one file a ride named after its local start time and slot, such as
.IR 2026\-12\-24\-183005\-slot1.fit ,
and print each path written; see
.BR "FIT EXPORT" .)roff"},
    {.option = Option::All,
     .group = OptionGroup::All,
     .name = "--all",
     .with = {ExportFit},
     .help = "with --export-fit: also the rides shorter than a minute",
     .manual = R"roff(With
.BR \-\-export\-fit :
also the rides shorter than a minute.)roff"},
    {.option = Option::Progress,
     .group = OptionGroup::Command,
     .name = "--progress",
     .with = {Progress},
     .help = "print one rider's last twelve weeks from the ride log as a picture:\n"
             "minutes a week against the level's target, and the level; then end\n"
             "(with --window: shown in a window until a key is pressed); to a file,\n"
             "a pipe or TERM=dumb: a plain table of the weeks instead",
     .manual =
         R"roff(Print one rider's progress page in the terminal, then end: the minutes ridden in each
of the last twelve weeks (Monday to Sunday) as bars against the weekly target of the
rider's level (its rides a week times its workout minutes) as a dashed line, the level
after each ride as a step line, and the totals.
It is read from the ride log
.I ridelog.db
and shown as an image where the terminal shows images, otherwise in symbols, the terminal
asked what it shows as the program asks it; with
.B \-\-window
it is shown in a window until a key is pressed.
Where standard output is no terminal, or
.B TERM
is
.B dumb
or unset, no escape sequence is written: the weeks as a plain table instead, one row a week
(its Monday as YYYY\-MM\-DD, minutes ridden, the target minutes, met yes or no, the level at
the week's end), after the rider's line and before a line saying that
.BI \-\-png " FILE"
makes the picture.
In a terminal of exactly 25 rows the prompt comes back on the page's empty last row, so the
title stays on the screen.
A log that cannot be read is one line on standard error and status 1.)roff"},
    {.option = Option::Load,
     .group = OptionGroup::Load,
     .name = "--load",
     .with = {Progress},
     .help = "with --progress: the training load instead: each day's load over the\n"
             "twelve weeks, fitness and fatigue, today's form and the heart settings",
     .manual = R"roff(With
.BR \-\-progress :
the page's second view (F2 on the progress page shows it too): the load of each day of the
twelve weeks as bars, fitness (42 days) and fatigue (7 days) as two lines, today's fitness,
fatigue and form (fitness less fatigue), and the heart settings the loads are worked out with,
each marked estimated until the rider sets it with
.BR \-\-heart .
A plain table of the days' loads where no picture can be shown, as for the minutes.)roff"},
    {.option = Option::Png,
     .group = OptionGroup::Png,
     .name = "--png",
     .value = OptionValue::Next,
     .valueName = "FILE",
     .valueNeeded = "a file name",
     .with = {Progress},
     .help = "with --progress: write the page to FILE as a 1280x960 PNG instead",
     .manual = R"roff(With
.BR \-\-progress :
write the page to
.I FILE
as a 1280 by 960 PNG instead of printing it.)roff"},
    {.option = Option::Heart,
     .group = OptionGroup::Command,
     .name = "--heart",
     .with = {Heart},
     .help = "show one rider's heart settings, or set those given as max=BPM,\n"
             "rest=BPM, threshold=BPM or sex=female|male; then end",
     .manual =
         R"roff(Show the heart settings that each ride's training load is worked out with, of the rider
in slot
.I N
with
.BR \-\-rider ,
else of the rider of the last logged ride; with
.BR max= ,
.BR rest= ,
.B threshold=
or
.B sex=
set those and show them all.
Until set, each is estimated: the maximum 220 less the age in
.IR spinlog.dat ,
resting 60, the threshold 90 % of the maximum, the factor of Banister's TRIMP 1.92 (1.67 with
.BR sex=female ).
They are kept in the ride log by the slot and the rider's name, so a slot given to a new rider
starts again from the estimates.
The maximum must be 100 to 230, resting 30 to 120, and resting below the threshold below the
maximum (a value given alone is checked against the others as they stand); otherwise the
reason is told, nothing is written and the status is 2.
Showing them changes nothing in the log.)roff"},
    {.option = Option::Maximum,
     .group = OptionGroup::Maximum,
     .name = "max",
     .value = OptionValue::Joined,
     .valueName = "BPM",
     .valueNeeded = "a whole number of beats a minute",
     .with = {Heart},
     .help = "with --heart: the maximum heart rate, 100 to 230",
     .manual = R"roff(With
.BR \-\-heart :
the rider's maximum heart rate, 100 to 230 beats a minute.)roff"},
    {.option = Option::Resting,
     .group = OptionGroup::Resting,
     .name = "rest",
     .value = OptionValue::Joined,
     .valueName = "BPM",
     .valueNeeded = "a whole number of beats a minute",
     .with = {Heart},
     .help = "with --heart: the resting heart rate, 30 to 120",
     .manual = R"roff(With
.BR \-\-heart :
the rider's resting heart rate, 30 to 120 beats a minute.)roff"},
    {.option = Option::Threshold,
     .group = OptionGroup::Threshold,
     .name = "threshold",
     .value = OptionValue::Joined,
     .valueName = "BPM",
     .valueNeeded = "a whole number of beats a minute",
     .with = {Heart},
     .help = "with --heart: the threshold heart rate, where an hour's load is 100",
     .manual = R"roff(With
.BR \-\-heart :
the rider's threshold heart rate, above resting and below the maximum: an hour at it is a
load of 100.)roff"},
    {.option = Option::Sex,
     .group = OptionGroup::Sex,
     .name = "sex",
     .value = OptionValue::Joined,
     .valueName = "SEX",
     .valueNeeded = "female or male",
     .with = {Heart},
     .help = "with --heart: female or male, for the factor of Banister's TRIMP",
     .manual = R"roff(With
.BR \-\-heart :
.B female
(the factor 1.67) or
.B male
(1.92), for Banister's TRIMP.)roff"},
    {.option = Option::Rider,
     .group = OptionGroup::Rider,
     .name = "--rider",
     .value = OptionValue::Next,
     .valueName = "N",
     .valueNeeded = "a slot 1 to 7",
     .with = {History, Progress, ExportFit, Heart},
     .help = "with --history, --export-fit, --progress or --heart: the rider in\n"
             "slot N (1 to 7) only; --progress and --heart take the one who rode\n"
             "last by default",
     .manual = R"roff(With
.B \-\-history
or
.BR \-\-export\-fit :
only the rides of slot
.I N
(1 to 7); with
.B \-\-progress
or
.BR \-\-heart :
the page or the settings of slot
.IR N ,
without it of the rider of the last logged ride.)roff"},
    {.option = Option::Help,
     .group = OptionGroup::Alone,
     .name = "--help",
     .shortName = "-h",
     .with = {Help},
     .help = "print this help and end",
     .manual =
         R"roff(Print what the program is, where its files live, its keys and its exit statuses.)roff"},
    {.option = Option::Version,
     .group = OptionGroup::Alone,
     .name = "--version",
     .shortName = "-V",
     .with = {Version},
     .help = "print the version and end",
     .manual = R"roff(Print the version.)roff"},
};

// The texts follow two conventions, here as in the options. help is an ordinary literal whose \n
// are line breaks placed by hand. manual is a raw literal, so the backslash of \- reaches roff as
// it stands, and a request such as .B counts only at the start of a line: joining or indenting the
// lines would print the request as text. The three names shared with the options' rows come from
// the header's constants, but the options' help and manual texts spell them out, so renaming a
// variable means changing those texts as well.
constexpr EnvironmentRow Environment[] = {
    {.names = "RIDEOMETRICS_GRAPHICS",
     .help = "how the terminal shows the pictures: auto (the default:\n"
             "asked of the terminal), sixel, kitty, iterm, symbols or blocks",
     .manual = R"roff(How the terminal shows the graphics page:
.B auto
(the default: the terminal is asked what it shows),
.BR sixel ,
.BR kitty ,
.BR iterm ,
.B symbols
(best-fitting characters) or
.B blocks
(half and full blocks only, for the Linux console).
Beside sixel, kitty and iTerm2 images the text cells get the images' colours: in 24 bits
where
.B COLORTERM
says so, else through the terminal's sixteen colours set for the run (OSC 4) and put back
at every end (OSC 104), else by drawing the graphics page's text in the images too.)roff"},
    {.names = "COLORTERM",
     .help = "truecolor or 24bit: text beside the pictures in 24-bit colours",
     .manual = R"roff(.B truecolor
or
.BR 24bit :
the terminal takes colours in 24 bits.)roff"},
    {.names = HeartRateVariable,
     .help = "the strap, as --heart-rate takes it (which wins)",
     .manual = R"roff(The heart-rate strap, as
.B \-\-heart\-rate
takes it; the option wins.)roff"},
    {.names = BikeVariable,
     .help = "the bike, as --bike takes it (which wins)",
     .manual = R"roff(The bike, as
.B \-\-bike
takes it; the option wins.)roff"},
    {.names = WheelVariable,
     .help = "the wheel's circumference, as --wheel-mm takes it",
     .manual = R"roff(The wheel's circumference, as
.B \-\-wheel\-mm
takes it; the option wins.)roff"},
    {.names = "DISPLAY, WAYLAND_DISPLAY",
     .help = "where a window can open",
     .manual =
         R"roff(Where a window can open; without either the program draws in its terminal.)roff"},
    {.names = "XDG_DATA_HOME, HOME",
     .help = "where --home finds the per-user folder",
     .manual = R"roff(Where
.B \-\-home
finds the per-user folder.)roff"},
};

// The forms are written by hand and not made from the options' rows, so an option added, renamed
// or given to another command has to be changed here too. Alternatives in one bracket cannot be
// given together: --web-only stands beside --terminal and --window, though in a group of its own,
// because its row excludes the display group. Where a form is split over several literals they
// join with nothing between, so the space at the end of a piece, as after "[--serve |", is needed.
constexpr UsageRow Usage[] = {
    {{Program},
     "[--home] [--terminal | --window | --web-only] [--heart-rate=VALUE] [--bike=VALUE] "
     "[--wheel-mm=N] [--serve | "
     "--serve=ADDRESS:PORT] [--forget-phones]"},
    {{Report}, "--report [--json | --csv] [--home]"},
    {{History}, "--history [--rider N] [--json | --csv] [--home]"},
    {{ExportFit}, "--export-fit FOLDER [--rider N] [--all] [--home]"},
    {{Progress}, "--progress [--rider N] [--load] [--png FILE | --window] [--home]"},
    {{Heart}, "--heart [--rider N] [max=BPM] [rest=BPM] [threshold=BPM] [sex=SEX] [--home]"},
    {{Help, Version}, "-h | --help | -V | --version"},
};
} // namespace

// The rows stay in place for the whole run, so a pointer to one may be kept. A name alone does not
// settle the row: --serve and --serve=ADDRESS:PORT are two rows named --serve, told apart by
// value, None or Joined, and their common group makes them clash. max, rest, threshold and sex
// have a group each, so they can be given together but none twice. excludes is written on one side
// only: --terminal and --window exclude the Png group while the row of --png excludes nothing, so
// a check must look at the row of each option given.
std::span<const OptionRow> optionTable() {
  return Options;
}

// A row's names may hold more than one variable, as in "DISPLAY, WAYLAND_DISPLAY", so a caller
// that wants a single variable has to split the field at ", " first; comparing the whole field
// with one name would miss such rows.
std::span<const EnvironmentRow> environmentTable() {
  return Environment;
}

// A row's commands can hold several modes, as the last row does with Help and Version, so the form
// of a given mode is found with commands.has(mode); reading the set as namedCommand does would see
// just one of the two.
std::span<const UsageRow> usageTable() {
  return Usage;
}

// Looks the mode up in the options themselves and not in a second table, so a command needs no
// further entry to be found. For History the rows from --home to --report are passed over, by
// their group or because they name another command, and the row of --history is given. The row
// belongs to the table, so a caller must not free it.
const OptionRow* commandOption(RunMode mode) {
  // The group is tested before namedCommand, since other rows hold sets that name no command:
  // --home comes first and goes with six, and its lowest-numbered mode would otherwise be answered
  // with --home. The loop variable has to be a reference, as the address given back must be that
  // of the table's row and not of a copy that ends with the loop.
  for (const OptionRow& row : Options)
    if ((row.group == OptionGroup::Command || row.group == OptionGroup::Alone) &&
        namedCommand(row) == mode)
      return &row;
  // Reached for RunMode::Program, a run without a command option: --wheel-mm and others go with
  // it, but no row of the Command or Alone group does. A caller that may hold this mode has to
  // test the result before using it.
  return nullptr;
}

// Turns a set of one command back into that command, undoing the shift of CommandSet's
// constructor. It must be given a row of the Command or Alone group, whose sets hold exactly one
// mode; the function does not check this. For --rider, which goes with four commands, it would
// give just the one with the lowest number.
RunMode namedCommand(const OptionRow& row) {
  // The count of zero bits below the lowest set bit is the mode's number: a mode numbered 3 is
  // stored as 1 << 3 = 8, binary 1000, which ends in three zeros. An empty set would give the
  // width of unsigned, 32 where it has 32 bits, a number no set can hold.
  return static_cast<RunMode>(std::countr_zero(row.with.bits));
}

// Puts the heading together from the row's own fields in the order they are shown: short name,
// name, value. The text is plain, with bare dashes, unlike the manual texts, which write them as
// \-.
std::string optionHeading(const OptionRow& row) {
  std::string heading;
  // Only --help and --version have a short name. The comma is added inside the test, so that a
  // heading without a short name does not start with one.
  if (!row.shortName.empty())
    heading.append(row.shortName).append(", ");
  heading.append(row.name);
  // None is ruled out first, so anything but Joined is Next here and takes a space, as on the
  // command line: --rider gives "--rider N", max gives "max=BPM". A new kind of value would get
  // the space too until this line knows it. A row without a value ends at its name, so the two
  // rows of --serve read "--serve" and "--serve=ADDRESS:PORT".
  if (row.value != OptionValue::None)
    heading.append(row.value == OptionValue::Joined ? "=" : " ").append(row.valueName);
  return heading;
}
} // namespace rideo
