#pragma once
#include "app/run_mode.h"
#include "load/heart_settings.h"
#include "users/rider_report.h"
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rideo {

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
  bool allRides = false;                // --all: the export's rides shorter than a minute too
  std::optional<std::string> serve;     // --serve[=[ADDRESS:]PORT], a valid one; "": the default
  bool webOnly = false;                 // --web-only: the phones are the only front end
  bool forgetPhones = false;            // --forget-phones: every paired phone forgotten first
  bool loadView = false;                // --load: the progress page's view of the loads
  SetHeart heart;    // --heart's max=, rest=, threshold= and sex=: the values to set, unchecked
  std::string error; // why the line was refused, with its argument shown safely; empty when taken
};

// The arguments after the program's name, as app/option_table.cpp takes them.
CommandLine parseCommandLine(std::span<const std::string_view> arguments);
} // namespace rideo
