/*
 * Turns the program's arguments into a CommandLine, or into one that holds only an error. A first
 * pass finds each argument's row in the option table and keeps it in the slot of its group, one
 * per group; a second checks each against the command and the other options; a third has take()
 * check the values and copy them into the line. Until then they are views, so the strings have to
 * outlive the call, but not the result. The caller looks at error before anything else.
 */
#include "app/command_line.h"
#include "app/option_table.h"
#include "heart_rate/sensor_choice.h"
#include "profile/user_file.h"
#include "rules/printable_text.h"
#include "web/serve_address.h"
#include <array>
#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace rideo {

static_assert(UserFile::Slots == 7, "the option table tells of slots 1 to 7");

namespace {
std::string quoted(std::string_view argument) {
  std::string shown = "'";
  shown += printableText(argument);
  return shown += "'";
}

// The other fields keep their defaults, so a refused line has mode Program like an ordinary start;
// only error tells them apart.
CommandLine refused(std::string error) {
  CommandLine line;
  line.error = std::move(error);
  return line;
}

// Two options of one group, or the same one twice.
CommandLine clash(std::string_view first, std::string_view second) {
  if (first == second)
    return refused("option " + quoted(first) + " given twice");
  return refused("option " + quoted(first) + " cannot be used with " + quoted(second));
}

// An option as the line gives it.
struct Given {
  const OptionRow* row = nullptr; // none: no option of its group was given
  std::string_view argument;      // as typed: --heart-rate=auto
  std::string_view value;
};
using GivenGroups = std::array<Given, static_cast<std::size_t>(OptionGroup::Home) + 1>;

// The array ends at Home and operator[] checks nothing: a group numbered above Home would need the
// array's size changed with it.
Given& givenOf(GivenGroups& given, OptionGroup group) {
  return given[static_cast<std::size_t>(group)];
}

// None when no row matches. A Joined name needs its '=' directly after it: for a name --serve,
// '--serve=8080' matches, bare '--serve' and '--served=1' do not. The test for an empty short name
// keeps an empty argument from matching a row without one.
const OptionRow* rowFor(std::string_view argument) {
  for (const OptionRow& row : optionTable()) {
    if (row.value == OptionValue::Joined) {
      if (argument.starts_with(row.name) && argument.substr(row.name.size()).starts_with('='))
        return &row;
    } else if (argument == row.name || (!row.shortName.empty() && argument == row.shortName)) {
      return &row;
    }
  }
  return nullptr;
}

// The commands as a refusal names them: '--history', '--progress' or '--export-fit'.
std::string commandsText(CommandSet with) {
  std::vector<std::string> names;
  // Shifting ends the walk after the highest bit set: bits of 0b1010 are walked for modes 0 to 3.
  // A mode without a command option is passed over.
  for (unsigned mode = 0; with.bits >> mode != 0; ++mode)
    if (const OptionRow* named = commandOption(static_cast<RunMode>(mode));
        named && with.has(static_cast<RunMode>(mode)))
      names.push_back(quoted(named->name));
  std::string text;
  for (std::size_t at = 0; at < names.size(); ++at)
    text += (at == 0 ? "" : at + 1 == names.size() ? " or " : ", ") + names[at];
  return text;
}

std::string valueRefused(const Given& given, std::string_view verb) {
  return "option " + quoted(given.argument) + " " + std::string(verb) + " " +
         std::string(given.row->valueNeeded);
}

// Beats a minute as digits; their range is the command's to check, against the others.
std::optional<int> beatsOf(std::string_view value) {
  // At most four digits, so 9999 is the largest result and the sum below cannot overflow; a sign
  // or a space is refused too.
  if (value.empty() || value.size() > 4 || value.find_first_not_of("0123456789") != value.npos)
    return std::nullopt;
  int beats = 0;
  for (const char c : value)
    beats = beats * 10 + (c - '0');
  return beats;
}

// Puts the option into the line; gives why its value is refused, or nothing.
std::string take(CommandLine& line, const Given& given) {
  switch (given.row->option) {
  case Option::Home:
    line.home = true;
    break;
  case Option::Terminal:
    line.display = Display::Terminal;
    break;
  case Option::Window:
    line.display = Display::Window;
    break;
  case Option::HeartRate:
    if (!parseSensorChoice(given.value))
      return valueRefused(given, "takes");
    line.heartRate = std::string(given.value);
    break;
  case Option::Serve:
    line.serve = line.serve.value_or("");
    break;
  case Option::ServeAt:
    // '--serve=' is refused because an empty line.serve already means the default address.
    if (given.value.empty() || !parseServeAddress(given.value))
      return valueRefused(given, "takes");
    line.serve = std::string(given.value);
    break;
  case Option::WebOnly:
    line.webOnly = true;
    // value_or keeps an address taken before; one taken later replaces the empty text, so either
    // order of the groups gives the same line.
    line.serve = line.serve.value_or(""); // the phones need the server
    break;
  case Option::ForgetPhones:
    line.forgetPhones = true;
    break;
  case Option::Bike:
    if (!parseSensorChoice(given.value))
      return valueRefused(given, "takes");
    line.bike = std::string(given.value);
    break;
  case Option::WheelMm:
    if (!parseWheelMm(given.value))
      return valueRefused(given, "takes");
    line.wheelMm = std::string(given.value);
    break;
  case Option::Json:
    line.format = ReportFormat::Json;
    break;
  case Option::Csv:
    line.format = ReportFormat::Csv;
    break;
  case Option::ExportFit:
    if (given.value.empty())
      return valueRefused(given, "needs");
    line.exportFolder = std::string(given.value);
    break;
  case Option::All:
    line.allRides = true;
    break;
  case Option::Png:
    if (given.value.empty())
      return valueRefused(given, "needs");
    line.pngFile = std::string(given.value);
    break;
  case Option::Rider: {
    const std::string_view slot = given.value;
    // The length is checked first, so slot[0] exists: '3' gives 3, while '0', '8', '12' and an
    // empty value are refused.
    if (slot.size() != 1 || slot[0] < '1' || slot[0] > '0' + UserFile::Slots)
      return valueRefused(given, "needs") + ", not " + quoted(slot);
    line.rider = slot[0] - '0';
    break;
  }
  case Option::Load:
    line.loadView = true;
    break;
  case Option::Maximum:
  case Option::Resting:
  case Option::Threshold: {
    const std::optional<int> beats = beatsOf(given.value);
    if (!beats)
      return valueRefused(given, "needs");
    (given.row->option == Option::Maximum   ? line.heart.maximum
     : given.row->option == Option::Resting ? line.heart.resting
                                            : line.heart.threshold) = *beats;
    break;
  }
  case Option::Sex:
    if (given.value != "female" && given.value != "male")
      return valueRefused(given, "takes");
    line.heart.female = given.value == "female";
    break;
  case Option::Report:
  case Option::History:
  case Option::Progress:
  case Option::Heart:
  case Option::Help:
  case Option::Version:
    break; // the command, which the line's mode already is
  }
  return {};
}
} // namespace

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  GivenGroups given;
  std::optional<std::string_view> other; // the first option not alone
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    const OptionRow* row = rowFor(argument);
    if (!row)
      return refused((argument.starts_with("-") ? "unknown option " : "unexpected argument ") +
                     quoted(argument));
    Given& group = givenOf(given, row->group);
    if (group.row)
      return clash(group.argument, argument);
    group = {row, argument, {}};
    if (row->value == OptionValue::Joined) {
      group.value = argument.substr(row->name.size() + 1);
    } else if (row->value == OptionValue::Next) {
      // The following argument is the value even if it starts with '-'; ++at keeps the loop from
      // reading it as an option.
      if (at + 1 == arguments.size())
        return refused(valueRefused(group, "needs"));
      group.value = arguments[++at];
    }
    if (row->group != OptionGroup::Alone && !other)
      other = argument;
  }
  const Given& alone = givenOf(given, OptionGroup::Alone);
  if (alone.row && other)
    return clash(alone.argument, *other);
  const Given& command = alone.row ? alone : givenOf(given, OptionGroup::Command);
  const RunMode mode = command.row ? namedCommand(*command.row) : RunMode::Program;
  // Each option with the command, then with the other options of the line.
  for (const Given& each : given) {
    if (!each.row)
      continue;
    // The command is itself among the options given, so its row's set has to hold its own mode. An
    // option that suits Program but fails here means the mode is not Program, so command.row is
    // set and can be named.
    if (!each.row->with.has(mode)) {
      // One the program takes without a command is refused by the command given.
      if (each.row->with.has(RunMode::Program))
        return clash(each.argument, command.argument);
      return refused("option " + quoted(each.argument) + " needs " + commandsText(each.row->with));
    }
    // It is enough that one row of a pair names the other's group, since every option given comes
    // by here.
    if (each.row->excludes)
      if (const Given& excluded = givenOf(given, *each.row->excludes); excluded.row)
        return clash(each.argument, excluded.argument);
  }
  CommandLine line;
  line.mode = mode;
  // In the order of the groups, not as typed, so of two bad values the lower group's is reported;
  // the half-filled line is dropped.
  for (const Given& each : given)
    if (each.row)
      if (std::string error = take(line, each); !error.empty())
        return refused(std::move(error));
  return line;
}
} // namespace rideo
