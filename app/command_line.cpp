#include "app/command_line.h"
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
  std::optional<std::string_view> display;    // --terminal or --window
  std::optional<std::string_view> rider, png; // the options that take a value
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    std::optional<std::string_view>* group = nullptr;
    if (isHelp(argument) || argument == "--version" || argument == "-V")
      group = &alone;
    else if (argument == "--terminal" || argument == "--window")
      group = &display;
    else if (argument == "--home")
      group = &home;
    else if (argument == "--report" || argument == "--progress")
      group = &report;
    else if (argument == "--rider" || argument == "--png") {
      group = argument == "--rider" ? &rider : &png;
      if (at + 1 == arguments.size())
        return refused("option " + quoted(argument) + " needs a value");
      if (*group)
        return clash(argument, argument);
      *group = arguments[++at];
      if (!other)
        other = argument;
      continue;
    } else if (argument == "--json" || argument == "--csv")
      group = &format;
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
  if (format && (!report || *report != "--report"))
    return refused("option " + quoted(*format) + " needs '--report'");
  if (display && report && *report == "--report")
    return clash(*display, *report);
  for (const auto& [given, name] : {std::pair{rider, "--rider"}, std::pair{png, "--png"}})
    if (given && (!report || *report != "--progress"))
      return refused("option '" + std::string(name) + "' needs '--progress'");
  if (png && display)
    return clash(*display, "--png");
  if (rider) {
    if (rider->size() != 1 || (*rider)[0] < '1' || (*rider)[0] > '0' + UserFile::Slots)
      return refused("option '--rider' takes a slot 1 to " + std::to_string(UserFile::Slots) +
                     ", not " + quoted(*rider));
    line.rider = (*rider)[0] - '0';
  }
  if (png) {
    if (png->empty())
      return refused("option '--png' needs a file name");
    line.pngFile = std::string(*png);
  }

  if (alone)
    line.mode = isHelp(*alone) ? RunMode::Help : RunMode::Version;
  else if (report)
    line.mode = *report == "--progress" ? RunMode::Progress : RunMode::Report;
  line.home = home.has_value();
  if (display)
    line.display = *display == "--terminal" ? Display::Terminal : Display::Window;
  if (format)
    line.format = *format == "--json" ? ReportFormat::Json : ReportFormat::Csv;
  return line;
}
