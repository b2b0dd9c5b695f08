#include "app/command_line.h"
#include "heart_rate/sensor_choice.h"
#include "users/user_file.h"
#include <cstdio>
#include <optional>
#include <utility>

namespace {
std::string quoted(std::string_view argument) {
  std::string shown = "'";
  shown += printableText(argument);
  return shown += "'";
}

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
bool isHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

std::string slotsText() {
  std::string text = "a slot 1 to ";
  return text.append(std::to_string(UserFile::Slots));
}
} // namespace

std::string printableText(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7f && c != '\\') {
      shown += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      shown += escape;
    }
  }
  return shown;
}

CommandLine parseCommandLine(std::span<const std::string_view> arguments) {
  CommandLine line;
  std::optional<std::string_view> alone;  // --help or --version, which take nothing else
  std::optional<std::string_view> other;  // the first option that is neither
  std::optional<std::string_view> format; // --json or --csv
  std::optional<std::string_view> home;
  std::optional<std::string_view> mode;      // --report, --history, --progress or --export-fit
  std::optional<std::string_view> display;   // --terminal or --window
  std::optional<std::string_view> heartRate; // --heart-rate=VALUE
  std::optional<std::string_view> bike;      // --bike=VALUE
  std::optional<std::string_view> wheel;     // --wheel-mm=N
  std::optional<std::string_view> rider, png;
  std::optional<std::string_view> riderValue, pngValue, folderValue;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    std::optional<std::string_view>* group = nullptr;
    std::optional<std::string_view>* value = nullptr; // the option takes the next argument
    if (isHelp(argument) || argument == "--version" || argument == "-V")
      group = &alone;
    else if (argument == "--terminal" || argument == "--window")
      group = &display;
    else if (argument == "--home")
      group = &home;
    else if (argument == "--report" || argument == "--history" || argument == "--progress")
      group = &mode;
    else if (argument == "--export-fit")
      group = &mode, value = &folderValue;
    else if (argument == "--rider")
      group = &rider, value = &riderValue;
    else if (argument == "--png")
      group = &png, value = &pngValue;
    else if (argument == "--json" || argument == "--csv")
      group = &format;
    else if (argument.starts_with("--heart-rate="))
      group = &heartRate;
    else if (argument.starts_with("--bike="))
      group = &bike;
    else if (argument.starts_with("--wheel-mm="))
      group = &wheel;
    else if (argument.starts_with("-"))
      return refused("unknown option " + quoted(argument));
    else
      return refused("unexpected argument " + quoted(argument));
    if (*group)
      return clash(**group, argument);
    *group = argument;
    if (value) {
      if (at + 1 == arguments.size())
        return refused("option " + quoted(argument) + " needs " +
                       (value == &riderValue ? slotsText()
                        : value == &pngValue ? "a file name"
                                             : "a folder"));
      *value = arguments[++at];
    }
    if (group != &alone && !other)
      other = argument;
  }
  if (alone && other)
    return clash(*alone, *other);
  const std::string_view asked = mode.value_or("");
  if (format && asked != "--report" && asked != "--history")
    return refused("option " + quoted(*format) + " needs '--report' or '--history'");
  if (rider && asked != "--history" && asked != "--progress" && asked != "--export-fit")
    return refused("option '--rider' needs '--history', '--progress' or '--export-fit'");
  if (png && asked != "--progress")
    return refused("option '--png' needs '--progress'");
  // A window or a terminal is chosen for the program and its progress page alone.
  if (display && mode && asked != "--progress")
    return clash(*display, *mode);
  if (display && png)
    return clash(*display, *png);
  if (heartRate && mode)
    return clash(*heartRate, *mode);
  if (bike && mode)
    return clash(*bike, *mode);
  if (wheel && mode)
    return clash(*wheel, *mode);
  const std::string_view strap =
      heartRate ? heartRate->substr(heartRate->find('=') + 1) : std::string_view{};
  if (heartRate && !parseSensorChoice(strap))
    return refused("option " + quoted(*heartRate) +
                   " takes off, auto or a device address AA:BB:CC:DD:EE:FF");
  const std::string_view bikeChoice = bike ? bike->substr(bike->find('=') + 1) : std::string_view{};
  if (bike && !parseSensorChoice(bikeChoice))
    return refused("option " + quoted(*bike) +
                   " takes off, auto or a device address AA:BB:CC:DD:EE:FF");
  const std::string_view wheelMm = wheel ? wheel->substr(wheel->find('=') + 1) : std::string_view{};
  if (wheel && !parseWheelMm(wheelMm))
    return refused("option " + quoted(*wheel) + " takes a circumference of " +
                   std::to_string(MinimumWheelMm) + " to " + std::to_string(MaximumWheelMm) +
                   " mm");
  if (riderValue) {
    const std::string_view slot = *riderValue;
    if (slot.size() != 1 || slot[0] < '1' || slot[0] > '0' + UserFile::Slots)
      return refused("option '--rider' needs " + slotsText() + ", not " + quoted(slot));
    line.rider = slot[0] - '0';
  }
  if (pngValue) {
    if (pngValue->empty())
      return refused("option '--png' needs a file name");
    line.pngFile = std::string(*pngValue);
  }
  if (folderValue) {
    if (folderValue->empty())
      return refused("option '--export-fit' needs a folder");
    line.exportFolder = std::string(*folderValue);
  }

  if (alone)
    line.mode = isHelp(*alone) ? RunMode::Help : RunMode::Version;
  else if (asked == "--report")
    line.mode = RunMode::Report;
  else if (asked == "--history")
    line.mode = RunMode::History;
  else if (asked == "--progress")
    line.mode = RunMode::Progress;
  else if (asked == "--export-fit")
    line.mode = RunMode::ExportFit;
  line.home = home.has_value();
  if (display)
    line.display = *display == "--terminal" ? Display::Terminal : Display::Window;
  if (heartRate)
    line.heartRate = std::string(strap);
  if (bike)
    line.bike = std::string(bikeChoice);
  if (wheel)
    line.wheelMm = std::string(wheelMm);
  if (format)
    line.format = *format == "--json" ? ReportFormat::Json : ReportFormat::Csv;
  return line;
}
