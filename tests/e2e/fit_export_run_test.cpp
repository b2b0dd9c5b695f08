#include "app/program.h"
#include "app/ride_watchers.h"
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/support/fit_decoder.h"
#include "tests/support/plain_sqlite.h"
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

// Rides in virtual time, logged; the real program exports them; Garmin's decoder reads them.
namespace {
namespace fs = std::filesystem;

constexpr LocalDateTime Morning{2026, 12, 23, 10, 0, 0, 0, 60};

std::string contentsOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// A log by plain SQL, as another tool writes it: one dated ride and one the log cannot date.
void writePlainLog(const fs::path& folder) {
  PlainSqlite::run(folder / "ridelog.db",
                   "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER, rider TEXT, "
                   "started TEXT, level INTEGER, planned_minutes INTEGER, seconds REAL, "
                   "meters REAL, phase TEXT, outcome TEXT, level_after INTEGER);"
                   "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-24T18:30:05+01:00', 1, 6, "
                   "300.5, 1000, 'workout', 'stopped', 1);"
                   "INSERT INTO rides VALUES (2, 1, 'Ann', 'Christmas Eve', 1, 6, 840, 4000, "
                   "'cool-down', 'completed', 2);"
                   "PRAGMA user_version = 1;");
}

// The real program run with files limited to `maxBytes`, as on a disk that is full: a
// write beyond the limit fails with EFBIG instead of raising SIGXFSZ.
BinaryRun runWithFileLimit(const std::vector<std::string>& arguments, const fs::path& folder,
                           rlim_t maxBytes) {
  int out[2];
  if (::pipe(out) != 0)
    return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{maxBytes, maxBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const BinaryRun run = runBinary(arguments, folder);
    const std::string told = std::to_string(run.status) + "\n" + run.error;
    (void)!::write(out[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string told;
  char buffer[1024];
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    told.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  BinaryRun run;
  const std::size_t line = told.find('\n');
  if (line == std::string::npos)
    return run;
  run.status = std::stoi(told.substr(0, line));
  run.error = told.substr(line + 1);
  return run;
}

// The file --export-fit names after a logged start and slot: 2026-12-23T10:00:17+01:00
// in slot 1 is 2026-12-23-100017-slot1.fit.
std::string fileNameOf(const std::string& started, const std::string& slot) {
  return started.substr(0, 10) + "-" + started.substr(11, 2) + started.substr(14, 2) +
         started.substr(17, 2) + "-slot" + slot + ".fit";
}
} // namespace

TEST(FitExportRun, ACompletedAndAnEscStoppedRideExportAndDecode) {
  RIDEO_REQUIRE_FIT_DECODER();
  ProgramRun p("fit-export-run", true, Morning);
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-22-2026"}));
  // A whole ride of the 6-minute plan with a strap, then one stopped in its workout without.
  p.backend.type("\r1\rs\r");
  p.backend.at(1200);
  p.backend.type("s\r");
  p.backend.at(1200 + 330);
  p.backend.type("\x1b");
  p.backend.at(1200 + 400);
  p.backend.type("x\r");
  {
    TestPaths::InFolder inside(p.folder);
    RideWatchers watchers;
    logRides(watchers, RideLog::FileName);
    watchers.pulse = [](Nanos now) -> std::int16_t {
      return now < 1200 * NanosPerSecond ? 120 + (now / NanosPerSecond) % 20 : 0;
    };
    ASSERT_EQ(runProgram(p.backend, std::move(watchers)), 0);
  }
  const PlainSqlite::Rows rides = PlainSqlite::query(
      p.folder / "ridelog.db", "SELECT started, slot, seconds, outcome FROM rides ORDER BY id");
  ASSERT_EQ(rides.size(), 2u);
  EXPECT_EQ(rides[0][3], "completed");
  EXPECT_EQ(rides[1][3], "stopped");
  const double stoppedAt = std::stod(rides[1][2]);
  ASSERT_GT(stoppedAt, 240);
  ASSERT_LT(stoppedAt, 600);

  const BinaryRun run = runBinary({"--export-fit", "exports/fit"}, p.folder);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.error, "");
  const std::vector<std::string> names{fileNameOf(rides[0][0], rides[0][1]),
                                       fileNameOf(rides[1][0], rides[1][1])};
  EXPECT_EQ(linesOf(run.output),
            (std::vector<std::string>{"exports/fit/" + names[0], "exports/fit/" + names[1]}));

  const fs::path folder = p.folder / "exports" / "fit";
  const std::string expected[] = {
      R"({"seconds": 840, "laps": [240, 360, 240], "year": 2026, "heartRate": true, "records": 841})",
      R"({"seconds": )" + rides[1][2] + R"(, "laps": [240, )" + std::to_string(stoppedAt - 240) +
          R"(], "year": 2026, "heartRate": false})"};
  for (std::size_t i = 0; i < 2; ++i) {
    const FitDecoder::Result decoded = FitDecoder::decode(folder / names[i], expected[i]);
    EXPECT_EQ(decoded.status, 0) << names[i] << ": " << decoded.output;
  }

  // Again: the same files, byte for byte.
  const std::string first = contentsOf(folder / names[0]), second = contentsOf(folder / names[1]);
  const BinaryRun again = runBinary({"--export-fit", "exports/fit"}, p.folder);
  ASSERT_EQ(again.status, 0) << again.error;
  EXPECT_EQ(contentsOf(folder / names[0]), first);
  EXPECT_EQ(contentsOf(folder / names[1]), second);

  // Slot 2 rode nothing: no file, and nothing printed.
  const BinaryRun none = runBinary({"--export-fit", "slot2", "--rider", "2"}, p.folder);
  EXPECT_EQ(none.status, 0) << none.error;
  EXPECT_EQ(none.output, "");
}

TEST(FitExportRun, AFolderThatCannotBeMadeIsTheReasonAndExitOne) {
  ProgramRun p("fit-export-unwritable", true, Morning);
  writePlainLog(p.folder);
  std::ofstream(p.folder / "plain") << "a file";
  const BinaryRun refused = runBinary({"--export-fit", "plain/fit"}, p.folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output, "");
  EXPECT_NE(refused.error.find("rideometrics: plain/fit: "), std::string::npos) << refused.error;
  EXPECT_TRUE(fs::is_regular_file(p.folder / "plain"));

  // A log by plain SQL: the dated ride is exported, the undated one told and left out.
  const BinaryRun run = runBinary({"--export-fit", "fit"}, p.folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "fit/2026-12-24-183005-slot1.fit\n");
  EXPECT_EQ(run.error, "rideometrics: ride 2 left out: its start time is no ISO 8601 date and "
                       "time with a UTC offset\n");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(p.folder / "fit"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"2026-12-24-183005-slot1.fit"}));
}

TEST(FitExportRun, ADiskThatFillsLeavesTheOldFileWholeAndNoPartialOne) {
  ProgramRun p("fit-export-full", true, Morning);
  writePlainLog(p.folder);
  fs::create_directories(p.folder / "fit");
  std::ofstream(p.folder / "fit" / "2026-12-24-183005-slot1.fit") << "the last export";
  const BinaryRun run = runWithFileLimit({"--export-fit", "fit"}, p.folder, 1000);
  EXPECT_EQ(run.status, 1) << run.error;
  EXPECT_NE(run.error.find("rideometrics: fit/2026-12-24-183005-slot1.fit: File too large"),
            std::string::npos)
      << run.error;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(p.folder / "fit"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"2026-12-24-183005-slot1.fit"}));
  EXPECT_EQ(contentsOf(p.folder / "fit" / "2026-12-24-183005-slot1.fit"), "the last export");
}
