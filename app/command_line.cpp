#include "app/command_line.h"
#include "heart_rate/strap_choice.h"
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
  std::optional<std::string_view> home, report;
  std::optional<std::string_view> display; // --terminal or --window
  std::optional<std::string_view> heartRate; // --heart-rate=VALUE
  for (const std::string_view argument : arguments) {
    std::optional<std::string_view>* group = nullptr;
    if (isHelp(argument) || argument == "--version" || argument == "-V")
      group = &alone;
    else if (argument == "--terminal" || argument == "--window")
      group = &display;
    else if (argument == "--home")
      group = &home;
    else if (argument == "--report")
      group = &report;
    else if (argument == "--json" || argument == "--csv")
      group = &format;
    else if (argument.starts_with("--heart-rate="))
      group = &heartRate;
    else if (argument.starts_with("-"))
      return refused("unknown option " + quoted(argument));
    else
      return refused("unexpected argument " + quoted(argument));
    if (*group)
      return clash(**group, argument);
    *group = argument;
    if (group != &alone && !other)
      other = argument;
  }
  if (alone && other)
    return clash(*alone, *other);
  if (format && !report)
    return refused("option " + quoted(*format) + " needs '--report'");
  if (display && report)
    return clash(*display, *report);
  if (heartRate && report)
    return clash(*heartRate, *report);
  if (heartRate && !parseStrapChoice(heartRate->substr(heartRate->find('=') + 1)))
    return refused("option " + quoted(*heartRate) +
                   " takes off, auto or a device address AA:BB:CC:DD:EE:FF");

  if (alone)
    line.mode = isHelp(*alone) ? RunMode::Help : RunMode::Version;
  else if (report)
    line.mode = RunMode::Report;
  line.home = home.has_value();
  if (display)
    line.display = *display == "--terminal" ? Display::Terminal : Display::Window;
  if (heartRate)
    line.heartRate = std::string(heartRate->substr(heartRate->find('=') + 1));
  if (format)
    line.format = *format == "--json" ? ReportFormat::Json : ReportFormat::Csv;
  return line;
}
