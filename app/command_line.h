#pragma once
#include "users/rider_report.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class RunMode { Program, Help, Version, Report, History, Progress, ExportFit };
// Where the program draws: a window when a display is reachable (else the terminal), the
// terminal it was started from, or a window and nothing else.
enum class Display { Either, Terminal, Window };

// What the command line asks for.
struct CommandLine {
  RunMode mode = RunMode::Program;
  bool home = false; // the per-user folder instead of the current one
  ReportFormat format = ReportFormat::Table;
  std::optional<int> rider; // --rider: this slot's rides only
  Display display = Display::Either;
  std::optional<std::string> heartRate; // --heart-rate=VALUE, a valid strap choice
  std::optional<std::string> bike;      // --bike=VALUE, a valid bike choice
  std::optional<std::string> wheelMm;   // --wheel-mm=N, a valid circumference
  std::string pngFile;                  // --png: the progress page as a picture file
  std::string exportFolder;             // --export-fit FOLDER
  std::string error; // why the line was refused, with its argument shown safely; empty when taken
};

// The arguments after the program's name.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);

// A text from outside as it may be shown on a terminal: printable ASCII as it is, every other
// byte as \xHH.
std::string printableText(std::string_view text);
