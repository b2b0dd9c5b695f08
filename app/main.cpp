#include "app/command_line.h"
#include "app/export_fit_command.h"
#include "app/heart_command.h"
#include "app/help_text.h"
#include "app/history_command.h"
#include "app/option_table.h"
#include "app/picture_hint.h"
#include "app/progress_command.h"
#include "app/report_command.h"
#include "console/backends/choose_backend.h"
#include "console/clock.h"
#include "console/fatal.h"
#include "console/home_folder.h"
#include "console/system/executable_path.h"
#include "heart_rate/sensors.h"
#include "profile/user_file.h"
#include "program/program.h"
#include "ride_log/ride_log.h"
#include "rules/printable_text.h"
#include "screens/rider_frames.h"
#include "web/phone_backends.h"
#include "web/phone_tokens.h"
#include "web/web_server.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rideo {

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

// The web front end, listening before anything is drawn; nothing without --serve.
std::unique_ptr<WebServer> startListening(const CommandLine& line, bool webOnly) {
  if (line.forgetPhones)
    PhoneTokenFile::forget(PhoneTokens::FileName);
  if (!line.serve)
    return nullptr;
  return std::make_unique<WebServer>(WebServerSettings{
      parseServeAddress(*line.serve).value_or(ServeAddress{}), PhoneTokens::FileName, webOnly});
}

int runInteractive(const CommandLine& line) {
  const bool webOnly =
      line.webOnly || (line.serve && !::isatty(STDIN_FILENO) && !displayReachable());
  std::unique_ptr<WebServer> web;
  try {
    web = startListening(line, webOnly);
  } catch (const std::exception& error) {
    return failed(error.what(), 1);
  }
  // In the background from the start, so the sensors may be measuring by the first ride.
  auto sensors =
      startSensors({sensorSetting(Sensor::Strap, std::getenv(HeartRateVariable), line.heartRate),
                    sensorSetting(Sensor::Bike, std::getenv(BikeVariable), line.bike),
                    wheelSetting(std::getenv(WheelVariable), line.wheelMm)});
  bool window = false;
  std::unique_ptr<Backend> backend =
      webOnly ? phonesOnly(web->hub()) : chooseBackend(backendFor(line.display), &window);
  if (!backend)
    return 1;
  if (web) {
    if (!webOnly)
      backend = withPhones(std::move(backend), web->hub());
    // The terminal's screen would take the line with it; the window and the phones leave it.
    const bool say = webOnly || window;
    web->start([say](const std::string& url, const std::string& code) {
      if (say)
        print(stderr, "rideometrics: phone: " + url + " pairing code " + code + "\n");
    });
  }
  // What watches the rides, each added here: made before the program starts, told of
  // every ride, and drained after each before the profile is saved.
  RideWatchers watchers;
  watchers.figures = [&sensors](Nanos now) { return sensors->fresh(now); };
  logRides(watchers, RideLog::FileName);
  PhonePairing pairing;
  if (web)
    pairing = [&web] {
      PairingOffer offer = web->offerPairing();
      return PairingPage{std::move(offer.url), std::move(offer.code), std::move(offer.link)};
    };
  const int status = runProgram(*backend, std::move(watchers), std::move(pairing));
  backend.reset();
  web.reset();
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

// Where a command's files are: the per-user folder with --home, else the current one.
struct Files {
  bool home = false;
  std::string folder;
  std::string of(std::string_view name) const {
    return (home ? folder + "/" : "") + std::string(name);
  }
};

int printHelp(const CommandLine&, const Files&) {
  return print(stdout, helpText()) ? 0 : failed("cannot write to standard output", 1);
}

int printVersion(const CommandLine&, const Files&) {
  return print(stdout, versionText()) ? 0 : failed("cannot write to standard output", 1);
}

// The progress page reads the log and, like a report, makes nothing.
int showProgress(const CommandLine& line, const Files& files) {
  const std::string log = files.of(RideLog::FileName);
  const ProgressOutcome outcome =
      progressCommand({log, line.rider.value_or(0), line.pngFile, Clock::dateText(hostLocalNow()),
                       line.display == Display::Window, line.loadView, files.of(UserFile::Name)});
  if (outcome.status != 0 && !outcome.error.empty())
    return failed(outcome.error, outcome.status);
  return outcome.status;
}

int exportRides(const CommandLine& line, const Files& files) {
  const std::string log = files.of(RideLog::FileName);
  const ExportOutcome exported =
      exportRidesAsFit(log, line.rider, line.exportFolder, line.allRides);
  if (!exported.output.empty() && !print(stdout, exported.output))
    return failed("cannot write the list of files", 1);
  if (!exported.notes.empty())
    print(stderr, exported.notes);
  return exported.status != 0 ? failed(exported.error, exported.status) : 0;
}

// A report makes nothing, not even the per-user folder.
int printReport(const CommandLine& line, const Files& files) {
  const std::string file = files.of(UserFile::Name);
  const ReportOutcome report = reportOnRiders(file, line.format, Clock::dateText(hostLocalNow()),
                                              files.of(RideLog::FileName));
  if (report.status != 0)
    return failed(report.error, report.status);
  return print(stdout, report.output) ? 0 : failed("cannot write the report", 1);
}

int printHistory(const CommandLine& line, const Files& files) {
  const std::string file = files.of(RideLog::FileName);
  // Row by row through stdio's buffer, so the history takes the memory of a row.
  const ReportOutcome history = historyOfRides(
      file, line.rider, line.format,
      [](std::string_view piece) {
        return std::fwrite(piece.data(), 1, piece.size(), stdout) == piece.size();
      },
      files.of(UserFile::Name));
  if (history.status != 0) {
    std::fflush(stdout);
    return failed(history.error, history.status);
  }
  return std::fflush(stdout) == 0 ? 0 : failed("cannot write the history", 1);
}

// Only shown, the settings are read and nothing is made; set, they are written to the log.
int heartSettings(const CommandLine& line, const Files& files) {
  const ReportOutcome outcome =
      heartCommand({files.of(RideLog::FileName), files.of(UserFile::Name), line.rider, line.heart});
  if (outcome.status != 0)
    return failed(outcome.error, outcome.status);
  return print(stdout, outcome.output) ? 0 : failed("cannot write to standard output", 1);
}

int ride(const CommandLine& line, const Files& files) {
  if (line.home) {
    const std::optional<std::string> refused =
        HomeFolder::enter(files.folder, RiderPictureFile,
                          HomeFolder::pictureSources(System::executablePath(), RiderPictureFile));
    if (refused)
      return failed(*refused, 1);
  }
  return runInteractive(line);
}

// What runs each command of app/option_table.cpp.
struct CommandRun {
  RunMode mode;
  int (*run)(const CommandLine& line, const Files& files);
};
constexpr CommandRun CommandRuns[] = {
    {RunMode::Program, ride},          {RunMode::Help, printHelp},
    {RunMode::Version, printVersion},  {RunMode::Report, printReport},
    {RunMode::History, printHistory},  {RunMode::Progress, showProgress},
    {RunMode::ExportFit, exportRides}, {RunMode::Heart, heartSettings},
};

int run(int argc, char** argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine line = parseCommandLine(arguments);
  if (!line.error.empty()) {
    print(stderr, "rideometrics: " + line.error + "\nTry 'rideometrics --help'.\n");
    return 2;
  }
  Files files{line.home, {}};
  if (line.home) {
    files.folder = HomeFolder::locate(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (files.folder.empty())
      return failed("no per-user folder: HOME is not set to an absolute folder", 1);
  }
  for (const CommandRun& command : CommandRuns)
    if (command.mode == line.mode)
      return command.run(line, files);
  throw std::logic_error("no way to run the command asked for");
}
} // namespace

} // namespace rideo

using namespace rideo;

int main(int argc, char** argv) {
  // One heap for all threads: the sound's and the log's threads allocate little, and an
  // arena each would keep its own touched pages.
  ::mallopt(M_ARENA_MAX, 1);
  return runGuarded([&] { return run(argc, argv); });
}
