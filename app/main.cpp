#include "app/command_line.h"
#include "app/export_fit_command.h"
#include "app/help_text.h"
#include "app/history_command.h"
#include "app/picture_hint.h"
#include "app/program.h"
#include "app/progress_command.h"
#include "app/report_command.h"
#include "console/backends/choose_backend.h"
#include "console/clock.h"
#include "console/executable_path.h"
#include "console/fatal.h"
#include "console/home_folder.h"
#include "heart_rate/sensors.h"
#include "ride_log/ride_log.h"
#include "screens/rider_frames.h"
#include "users/user_file.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {
bool print(std::FILE* stream, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
         std::fflush(stream) == 0;
}

int failed(const std::string& reason, int status) {
  print(stderr, "rideometrics: " + printableText(reason) + "\n");
  return status;
}

BackendChoice backendFor(Display display) {
  switch (display) {
  case Display::Terminal:
    return BackendChoice::TerminalOnly;
  case Display::Window:
    return BackendChoice::WindowOnly;
  case Display::Either:
    break;
  }
  return BackendChoice::Either;
}

int runInteractive(const CommandLine& line) {
  // In the background from the start, so the sensors may be measuring by the first ride.
  auto sensors = startSensors(
      {sensorSetting(Sensor::Strap, std::getenv("RIDEOMETRICS_HEART_RATE"), line.heartRate),
       sensorSetting(Sensor::Bike, std::getenv("RIDEOMETRICS_BIKE"), line.bike),
       wheelSetting(std::getenv("RIDEOMETRICS_WHEEL_MM"), line.wheelMm)});
  auto backend = chooseBackend(backendFor(line.display));
  if (!backend)
    return 1;
  // What watches the rides, each added here: made before the program starts, told of
  // every ride, and drained after each before the profile is saved.
  RideWatchers watchers;
  watchers.figures = [&sensors](Nanos now) { return sensors->fresh(now); };
  logRides(watchers, RideLog::FileName);
  const int status = runProgram(*backend, std::move(watchers));
  backend.reset();
  sensors->stop();
  tellLateFailures();
  // The terminal's alternate screen took the report with it; say it once more.
  repeatReport();
  for (const std::string& late : sensors->lateMessages())
    print(stderr, printableText(late) + "\n");
  if (status != 0) {
    std::error_code error;
    const std::string hint =
        missingPictureHint(lastReport(), std::filesystem::exists(RiderPictureFile, error),
                           HomeFolder::pictureSources(System::executablePath(), RiderPictureFile));
    if (!hint.empty())
      print(stderr, hint);
  }
  return status;
}

int run(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.empty()) {
    print(stderr, "rideometrics: " + line.error + "\nTry 'rideometrics --help'.\n");
    return 2;
  }
  if (line.mode == RunMode::Help || line.mode == RunMode::Version)
    return print(stdout, line.mode == RunMode::Help ? helpText() : versionText())
               ? 0
               : failed("cannot write to standard output", 1);
  std::string folder;
  if (line.home) {
    folder = HomeFolder::locate(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty())
      return failed("no per-user folder: HOME is not set to an absolute folder", 1);
  }
  // A file of the per-user folder with --home, else of the current one.
  const auto fileOf = [&](std::string_view name) {
    return (line.home ? folder + "/" : "") + std::string(name);
  };
  // The progress page reads the log and, like a report, makes nothing.
  if (line.mode == RunMode::Progress) {
    const std::string log = fileOf(RideLog::FileName);
    const ProgressOutcome outcome =
        progressCommand({log, line.rider.value_or(0), line.pngFile, Clock::dateText(hostLocalNow()),
                         line.display == Display::Window});
    if (outcome.status != 0 && !outcome.error.empty())
      return failed(outcome.error, outcome.status);
    return outcome.status;
  }
  if (line.mode == RunMode::ExportFit) {
    const std::string log = fileOf(RideLog::FileName);
    const ExportOutcome exported = exportRidesAsFit(log, line.rider, line.exportFolder);
    if (!exported.output.empty() && !print(stdout, exported.output))
      return failed("cannot write the list of files", 1);
    if (!exported.notes.empty())
      print(stderr, exported.notes);
    return exported.status != 0 ? failed(exported.error, exported.status) : 0;
  }
  // A report makes nothing, not even the per-user folder.
  if (line.mode == RunMode::Report) {
    const std::string file = fileOf(UserFile::Name);
    const ReportOutcome report = reportOnRiders(file, line.format, Clock::dateText(hostLocalNow()));
    if (report.status != 0)
      return failed(report.error, report.status);
    return print(stdout, report.output) ? 0 : failed("cannot write the report", 1);
  }
  if (line.mode == RunMode::History) {
    const std::string file = fileOf(RideLog::FileName);
    // Row by row through stdio's buffer, so the history takes the memory of a row.
    const ReportOutcome history =
        historyOfRides(file, line.rider, line.format, [](std::string_view piece) {
          return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
        });
    if (history.status != 0) {
      std::fflush(stdout);
      return failed(history.error, history.status);
    }
    return std::fflush(stdout) == 0 ? 0 : failed("cannot write the history", 1);
  }
  if (line.home) {
    const std::optional<std::string> refused =
        HomeFolder::enter(folder, RiderPictureFile,
                          HomeFolder::pictureSources(System::executablePath(), RiderPictureFile));
    if (refused)
      return failed(*refused, 1);
  }
  return runInteractive(line);
}
} // namespace

int main(int argc, char** argv) {
  // One heap for all threads: the sound's and the log's threads allocate little, and an
  // arena each would keep its own touched pages.
  ::mallopt(M_ARENA_MAX, 1);
  return runGuarded([&] { return run(argc, argv); });
}
