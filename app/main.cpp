#include "app/command_line.h"
#include "app/help_text.h"
#include "app/history_command.h"
#include "app/program.h"
#include "app/report_command.h"
#include "console/backends/choose_backend.h"
#include "console/backends/common/host_today.h"
#include "console/fatal.h"
#include "console/home_folder.h"
#include "ride_log/ride_log.h"
#include <cstdio>
#include <cstdlib>
#include <string>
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

int runInteractive() {
  auto backend = chooseBackend();
  if (!backend)
    return 1;
  const int status = runProgram(*backend);
  backend.reset();
  tellLateFailures();
  if (const std::string failure = RideLog::takeLateFailure(); !failure.empty())
    print(stderr, "rideometrics: " + printableText(failure) + "\n");
  // The terminal's alternate screen took the report with it; say it once more.
  repeatReport();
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
  // A report makes nothing, not even the per-user folder.
  if (line.mode == RunMode::Report) {
    const std::string file = line.home ? folder + "/spinlog.dat" : "spinlog.dat";
    const ReportOutcome report = reportOnRiders(file, line.format, HostClock::todayText());
    if (report.status != 0)
      return failed(report.error, report.status);
    return print(stdout, report.output) ? 0 : failed("cannot write the report", 1);
  }
  if (line.mode == RunMode::History) {
    const std::string file = line.home ? folder + "/" + RideLog::FileName : RideLog::FileName;
    const ReportOutcome history = historyOfRides(file, line.rider, line.format);
    if (history.status != 0)
      return failed(history.error, history.status);
    return print(stdout, history.output) ? 0 : failed("cannot write the history", 1);
  }
  if (line.home) {
    const std::string entered =
        HomeFolder::enter(folder, HomeFolder::pictureSources(HomeFolder::executablePath()));
    if (!entered.empty())
      return failed(entered, 1);
  }
  return runInteractive();
}
} // namespace

int main(int argc, char** argv) {
  return runGuarded([&] { return run(argc, argv); });
}
