/*
 * Checks how the program's arguments are read: each test hands a list to `parsed` and compares
 * fields of the CommandLine that comes back. Accepted lines are judged by their mode, options and
 * values, mostly together with an empty `error`; refused lines are judged by the exact wording of
 * `error`. Larger sets of cases sit in a local table that the test loops over, and no state passes
 * between rows.
 */
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
// The vector is gone once this returns, but its views point at string literals, so any text the
// result keeps as a view can still be compared.
CommandLine parsed(std::vector<std::string_view> arguments) {
  return parseCommandLine(arguments);
}

// Table is the format left when neither --json nor --csv is given, even for --help. The rows put
// --home and the formats both before and after the command, since order must not matter.
TEST(CommandLine, TakesEachWayToStart) {
  const struct {
    std::vector<std::string_view> arguments;
    RunMode mode;
    bool home;
    ReportFormat format;
  } cases[] = {
      {{}, RunMode::Program, false, ReportFormat::Table},
      {{"--home"}, RunMode::Program, true, ReportFormat::Table},
      {{"--help"}, RunMode::Help, false, ReportFormat::Table},
      {{"--version"}, RunMode::Version, false, ReportFormat::Table},
      {{"--report"}, RunMode::Report, false, ReportFormat::Table},
      {{"--report", "--json"}, RunMode::Report, false, ReportFormat::Json},
      {{"--csv", "--report"}, RunMode::Report, false, ReportFormat::Csv},
      {{"--home", "--report", "--csv"}, RunMode::Report, true, ReportFormat::Csv},
      {{"--report", "--json", "--home"}, RunMode::Report, true, ReportFormat::Json},
      {{"--history"}, RunMode::History, false, ReportFormat::Table},
      {{"--history", "--json"}, RunMode::History, false, ReportFormat::Json},
      {{"--csv", "--home", "--history"}, RunMode::History, true, ReportFormat::Csv},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    // The first argument labels a failure; the empty row has no element 0 to read.
    const std::string shown = c.arguments.empty() ? "(none)" : std::string(c.arguments[0]);
    EXPECT_EQ(line.error, "") << shown;
    EXPECT_EQ(line.mode, c.mode) << shown;
    EXPECT_EQ(line.home, c.home) << shown;
    EXPECT_EQ(line.format, c.format) << shown;
  }
}

// Either stands when no display is asked for. Case counts in the short forms: -V is taken here,
// while -v and -H are refused in the next test.
TEST(CommandLine, TakesWhereToDrawAndTheShortForms) {
  const struct {
    std::vector<std::string_view> arguments;
    RunMode mode;
    Display display;
  } cases[] = {
      {{}, RunMode::Program, Display::Either},
      {{"--terminal"}, RunMode::Program, Display::Terminal},
      {{"--window", "--home"}, RunMode::Program, Display::Window},
      {{"-h"}, RunMode::Help, Display::Either},
      {{"-V"}, RunMode::Version, Display::Either},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, c.mode);
    EXPECT_EQ(line.display, c.display);
  }
}

// The error names an option as it was typed, so -h stays -h. A clashing pair is not simply named
// in argument order: --terminal --window keeps it, but --report --terminal names --terminal first.
TEST(CommandLine, RefusesEverythingElseWithOneReason) {
  // --rider takes the next word as its value whatever it looks like, so in --history --rider
  // --json the last word is refused as a slot. 0 and 8 lie just outside the range 1 to 7, and 12
  // must not pass as a 1 with something after it.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } cases[] = {
      {{"--x"}, "unknown option '--x'"},
      {{"-H"}, "unknown option '-H'"},
      {{"-v"}, "unknown option '-v'"},
      {{"--terminal", "--window"}, "option '--terminal' cannot be used with '--window'"},
      {{"--window", "--window"}, "option '--window' given twice"},
      {{"--report", "--terminal"}, "option '--terminal' cannot be used with '--report'"},
      {{"-h", "--terminal"}, "option '-h' cannot be used with '--terminal'"},
      {{"-V", "-h"}, "option '-V' cannot be used with '-h'"},
      {{"--HELP"}, "unknown option '--HELP'"},
      {{"--report=json"}, "unknown option '--report=json'"},
      {{"--"}, "unknown option '--'"},
      {{"-"}, "unknown option '-'"},
      {{"report"}, "unexpected argument 'report'"},
      {{""}, "unexpected argument ''"},
      {{"--home", "--x"}, "unknown option '--x'"},
      {{"--home", "--home"}, "option '--home' given twice"},
      {{"--report", "--report"}, "option '--report' given twice"},
      {{"--report", "--json", "--json"}, "option '--json' given twice"},
      {{"--report", "--json", "--csv"}, "option '--json' cannot be used with '--csv'"},
      {{"--json"}, "option '--json' needs '--report' or '--history'"},
      {{"--home", "--csv"}, "option '--csv' needs '--report' or '--history'"},
      {{"--history", "--history"}, "option '--history' given twice"},
      {{"--report", "--history"}, "option '--report' cannot be used with '--history'"},
      {{"--history", "--version"}, "option '--version' cannot be used with '--history'"},
      {{"--rider", "2"},
       "option '--rider' needs '--history', '--progress', '--export-fit' or '--heart'"},
      {{"--report", "--rider", "2"},
       "option '--rider' needs '--history', '--progress', '--export-fit' or '--heart'"},
      {{"--export-fit"}, "option '--export-fit' needs a folder"},
      {{"--export-fit", "out", "--json"}, "option '--json' needs '--report' or '--history'"},
      {{"--export-fit", "out", "--history"},
       "option '--export-fit' cannot be used with '--history'"},
      {{"--export-fit", "out", "--window"}, "option '--window' cannot be used with '--export-fit'"},
      {{"--heart-rate=auto", "--history"},
       "option '--heart-rate=auto' cannot be used with '--history'"},
      {{"--history", "--rider"}, "option '--rider' needs a slot 1 to 7"},
      {{"--history", "--rider", "8"}, "option '--rider' needs a slot 1 to 7, not '8'"},
      {{"--history", "--rider", "0"}, "option '--rider' needs a slot 1 to 7, not '0'"},
      {{"--history", "--rider", "12"}, "option '--rider' needs a slot 1 to 7, not '12'"},
      {{"--history", "--rider", ""}, "option '--rider' needs a slot 1 to 7, not ''"},
      {{"--history", "--rider", "--json"}, "option '--rider' needs a slot 1 to 7, not '--json'"},
      {{"--history", "--rider", "\x1b"}, "option '--rider' needs a slot 1 to 7, not '\\x1B'"},
      {{"--history", "--rider", "1", "--rider", "2"}, "option '--rider' given twice"},
      {{"--help", "--version"}, "option '--help' cannot be used with '--version'"},
      {{"--help", "--home"}, "option '--help' cannot be used with '--home'"},
      {{"--report", "--version"}, "option '--version' cannot be used with '--report'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, TakesTheSlotOfTheHistory) {
  const struct {
    std::vector<std::string_view> arguments;
    // Without --rider this is nullopt, so no choice can be told from slot 1.
    std::optional<int> rider;
  } cases[] = {
      {{"--history"}, std::nullopt},
      {{"--history", "--rider", "1"}, 1},
      {{"--rider", "7", "--history", "--csv"}, 7},
      {{"--home", "--history", "--rider", "4", "--json"}, 4},
  };
  for (const auto& c : cases) {
    const CommandLine line = parsed(c.arguments);
    EXPECT_EQ(line.error, "");
    EXPECT_EQ(line.mode, RunMode::History);
    EXPECT_EQ(line.rider, c.rider);
  }
}

// In the error, control bytes and bytes from 0x80 up become \x and two upper-case hex digits, so
// the two UTF-8 bytes of an accented letter show as \xC3\xA9. The backslash becomes \x5C as well:
// otherwise a typed backslash followed by x1B would read the same as a real escape byte.
TEST(CommandLine, ShowsNoControlByteOfAnArgument) {
  const struct {
    // The last row holds a zero byte and so gives its length, 3; a view made from the literal
    // alone would end after the x.
    std::string_view argument;
    const char* error;
  } cases[] = {
      {"--\x1b[2J", "unknown option '--\\x1B[2J'"},
      {"--a\nb\r", "unknown option '--a\\x0Ab\\x0D'"},
      {"--\x7f\x9b", "unknown option '--\\x7F\\x9B'"},
      {"--caf\xC3\xA9", "unknown option '--caf\\xC3\\xA9'"},
      {"--a\\x", "unknown option '--a\\x5Cx'"},
      {std::string_view("x\0y", 3), "unexpected argument 'x\\x00y'"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(parsed({c.argument}).error, c.error);
}
} // namespace

namespace {
// The text after '=' comes back as typed, lower-case addresses included. With no such option the
// field is nullopt, which differs from "off".
TEST(CommandLine, TakesAHeartRateStrapForTheProgramOnly) {
  EXPECT_EQ(parsed({"--heart-rate=off"}).heartRate, "off");
  EXPECT_EQ(parsed({"--home", "--heart-rate=auto"}).heartRate, "auto");
  EXPECT_EQ(parsed({"--heart-rate=c0:ff:ee:00:00:01"}).heartRate, "c0:ff:ee:00:00:01");
  EXPECT_EQ(parsed({"--home"}).heartRate, std::nullopt);
  // Without '=' the name is unknown; with '=' and nothing after it, the option is known but its
  // value is refused. Five pairs are too few for an address. Off twice is "given twice", while off
  // with auto is a clash.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } refusals[] = {
      {{"--heart-rate"}, "unknown option '--heart-rate'"},
      {{"--heart-rate="},
       "option '--heart-rate=' takes off, auto or a device address AA:BB:CC:DD:EE:FF"},
      {{"--heart-rate=C0:FF:EE:00:00"},
       "option '--heart-rate=C0:FF:EE:00:00' takes off, auto or a device address "
       "AA:BB:CC:DD:EE:FF"},
      {{"--heart-rate=\x1b]0;x"},
       "option '--heart-rate=\\x1B]0;x' takes off, auto or a device address AA:BB:CC:DD:EE:FF"},
      {{"--heart-rate=off", "--heart-rate=off"}, "option '--heart-rate=off' given twice"},
      {{"--heart-rate=off", "--heart-rate=auto"},
       "option '--heart-rate=off' cannot be used with '--heart-rate=auto'"},
      {{"--report", "--heart-rate=off"},
       "option '--heart-rate=off' cannot be used with '--report'"},
      {{"--heart-rate=off", "--help"}, "option '--help' cannot be used with '--heart-rate=off'"},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(parsed(c.arguments).error, c.error);
}

// The wheel stays text in the result, although it must be a number from 1000 to 3000: 999 is one
// too low and 26in is no number.
TEST(CommandLine, TakesABikeAndItsWheelForTheProgramOnly) {
  const CommandLine line = parsed({"--bike=0a:0b:0c:0d:0e:0f", "--wheel-mm=2096"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.bike, "0a:0b:0c:0d:0e:0f");
  EXPECT_EQ(line.wheelMm, "2096");
  EXPECT_EQ(parsed({"--home"}).bike, std::nullopt);
  EXPECT_EQ(parsed({"--home"}).wheelMm, std::nullopt);
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } refusals[] = {
      {{"--bike=on"}, "option '--bike=on' takes off, auto or a device address AA:BB:CC:DD:EE:FF"},
      {{"--bike=off", "--bike=auto"}, "option '--bike=off' cannot be used with '--bike=auto'"},
      {{"--history", "--bike=off"}, "option '--bike=off' cannot be used with '--history'"},
      {{"--wheel-mm=999"}, "option '--wheel-mm=999' takes a circumference of 1000 to 3000 mm"},
      {{"--wheel-mm=26in"}, "option '--wheel-mm=26in' takes a circumference of 1000 to 3000 mm"},
      {{"--wheel-mm=2100", "--report"}, "option '--wheel-mm=2100' cannot be used with '--report'"},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(parsed(c.arguments).error, c.error);
}
} // namespace

namespace {
// The word after --export-fit is the folder, with its space kept. Options on either side of the
// pair still count, and allRides stays false until --all is given.
TEST(CommandLine, TakesTheFolderOfAnExport) {
  const CommandLine line = parsed({"--home", "--export-fit", "my rides", "--rider", "3"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.mode, RunMode::ExportFit);
  EXPECT_EQ(line.exportFolder, "my rides");
  EXPECT_EQ(line.rider, 3);
  EXPECT_TRUE(line.home);
  EXPECT_FALSE(line.allRides);
}

// --all may come before the export it needs, so whether it has one can't be settled until the
// later arguments are read.
TEST(CommandLine, TakesAllRidesForAnExportOnly) {
  EXPECT_TRUE(parsed({"--export-fit", "out", "--all"}).allRides);
  EXPECT_TRUE(parsed({"--all", "--rider", "2", "--export-fit", "out"}).allRides);
  // --export-fit takes the next word as its folder even when it looks like an option, so this
  // --all is used up as a name and sets no flag.
  const CommandLine folder = parsed({"--export-fit", "--all"}); // a folder of that name
  EXPECT_EQ(folder.exportFolder, "--all");
  EXPECT_FALSE(folder.allRides);
  // --all with --help also lacks its export, but the clash is the reason given.
  const struct {
    std::vector<std::string_view> arguments;
    const char* error;
  } refusals[] = {
      {{"--all"}, "option '--all' needs '--export-fit'"},
      {{"--history", "--all"}, "option '--all' needs '--export-fit'"},
      {{"--all", "--help"}, "option '--help' cannot be used with '--all'"},
      {{"--export-fit", "out", "--all", "--all"}, "option '--all' given twice"},
  };
  for (const auto& c : refusals)
    EXPECT_EQ(parsed(c.arguments).error, c.error);
}
} // namespace
