#pragma once
#include "app/run_mode.h"
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rideo {

// The command line as data. The parser, --help and the manual page are all made from these
// rows, so that none of them can take or tell of an option the others do not.

// Each option, for the parser to say what it sets.
enum class Option {
  Home,
  Terminal,
  Window,
  HeartRate,
  Bike,
  WheelMm,
  Serve,
  ServeAt,
  WebOnly,
  ForgetPhones,
  Report,
  History,
  Json,
  Csv,
  ExportFit,
  All,
  Progress,
  Load,
  Png,
  Heart,
  Maximum,
  Resting,
  Threshold,
  Sex,
  Rider,
  Help,
  Version
};

// The options of one group exclude each other: two of them, or one twice, is a clash. A line
// is checked group by group in this order, so that of several faults the first is told.
// Alone: --help and --version, which take nothing else; Command: the option naming the command.
enum class OptionGroup {
  Alone,
  Format,
  Rider,
  Png,
  All,
  Display,
  HeartRate,
  Bike,
  WheelMm,
  Serve,
  WebOnly,
  ForgetPhones,
  Load,
  Maximum,
  Resting,
  Threshold,
  Sex,
  Command,
  Home // the last
};

// How an option takes its value: not at all, as the next argument (--png FILE) or after '='
// in the same argument (--heart-rate=VALUE, and the arguments without dashes: max=BPM).
enum class OptionValue { None, Next, Joined };

// A set of commands.
struct CommandSet {
  unsigned bits = 0;
  constexpr CommandSet() = default;
  constexpr CommandSet(std::initializer_list<RunMode> modes) {
    for (const RunMode mode : modes)
      bits |= 1u << static_cast<unsigned>(mode);
  }
  constexpr bool has(RunMode mode) const { return (bits >> static_cast<unsigned>(mode) & 1) != 0; }
};

struct OptionRow {
  Option option;
  OptionGroup group;
  std::string_view name = {};      // --png
  std::string_view shortName = {}; // -h, or empty
  OptionValue value = OptionValue::None;
  std::string_view valueName = {};   // FILE, as --help and the manual show it
  std::string_view valueNeeded = {}; // what the value must be, as a refusal says it
  // The commands it may be given with. An option of the command group, or one alone, names
  // the one command it is.
  CommandSet with = {};
  std::optional<OptionGroup> excludes = {}; // a group it cannot be given with, beyond its commands
  std::string_view environment = {};        // the variable it overrides, if any
  std::string_view help = {};               // its lines in --help, without their indent
  std::string_view manual = {};             // its paragraph of the manual page, in roff
};
std::span<const OptionRow> optionTable();

// The variables the program reads, in --help and the manual page. An option that overrides
// one names it in its row.
struct EnvironmentRow {
  std::string_view names; // one or several, split by ", "
  std::string_view help;  // its lines in --help, without their indent
  std::string_view manual;
};
std::span<const EnvironmentRow> environmentTable();

// The forms of a run, for --help's usage and the manual's synopsis: the command and each
// option it goes with, in brackets when it may be left out, alternatives split by " | ".
struct UsageRow {
  CommandSet commands; // those it is the form of
  std::string_view form;
};
std::span<const UsageRow> usageTable();

// The variable the heart-rate strap is read from when --heart-rate is not given.
inline constexpr char HeartRateVariable[] = "RIDEOMETRICS_HEART_RATE";
// The bike, and its wheel's circumference, likewise.
inline constexpr char BikeVariable[] = "RIDEOMETRICS_BIKE";
inline constexpr char WheelVariable[] = "RIDEOMETRICS_WHEEL_MM";

// The option that names a command (--report for RunMode::Report); none for the program.
const OptionRow* commandOption(RunMode mode);
// The command an option of the command group (or alone) names.
RunMode namedCommand(const OptionRow& row);
// How --help shows an option: "--png FILE", "--heart-rate=VALUE", "-h, --help".
std::string optionHeading(const OptionRow& row);
} // namespace rideo
