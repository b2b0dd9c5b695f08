/*
 * Runs the program's export over logs made by plain SQL and checks status, messages, file names
 * and bytes. The cases are a folder that cannot be made, a file that cannot be written in full,
 * two rides with one local start, and a ride of half a second. The size limit is set in a forked
 * child, which sends the result back through a pipe, so that it never touches the test process.
 */
#include "program/program.h"
#include "program/ride_watchers.h"
#include "tests/e2e/binary_run.h"
#include "tests/e2e/program_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace rideo;

// The real program's export of a log written by plain SQL, where it cannot write.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

constexpr LocalDateTime Morning{2026, 12, 23, 10, 0, 0, 0, 60};

// A log by plain SQL, as another tool writes it: one dated ride and one the log cannot date.
void writePlainLog(const fs::path& folder) {
  // The INSERTs name no columns, so their values must follow the order of the CREATE TABLE.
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
  // The limit and the ignored signal belong to a process and pass on to what it starts. Set in
  // this child they reach the program run from it and end with it.
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    // By default SIGXFSZ ends the process. An ignored signal stays ignored across exec, so the
    // program sees the failed write instead.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{maxBytes, maxBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const BinaryRun run = runBinary(arguments, folder);
    // Only the status and the error text go back, as `1`, a line end and the message; `output`
    // stays empty in the result. The limit concerns files, not pipes. _exit leaves without running
    // the exit handlers copied from the test process.
    const std::string told = std::to_string(run.status) + "\n" + run.error;
    (void)!::write(out[1], told.data(), told.size());
    ::_exit(0);
  }
  ::close(out[1]);
  std::string told;
  char buffer[1024];
  // read gives 0 only once every write end is closed, which is why the parent closed its own
  // first. Reading before waitpid keeps a child with much to tell from blocking on a full pipe.
  for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
    told.append(buffer, static_cast<std::size_t>(n));
  ::close(out[0]);
  ::waitpid(pid, nullptr, 0);
  BinaryRun run;
  const std::size_t line = told.find('\n');
  // No line end means that the child told nothing usable; the caller then gets a default
  // BinaryRun.
  if (line == std::string::npos)
    return run;
  run.status = std::stoi(told.substr(0, line));
  // Cut at the first line end only, so the message keeps its own.
  run.error = told.substr(line + 1);
  return run;
}

} // namespace

TEST(FitExportRun, AFolderThatCannotBeMadeIsTheReasonAndExitOne) {
  ProgramRun p("fit-export-unwritable", true, Morning);
  writePlainLog(p.folder);
  // A plain file where a folder is needed makes creating `plain/fit` fail for any user, the
  // superuser included.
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
  EXPECT_EQ(namesIn(p.folder / "fit"), (std::vector<std::string>{"2026-12-24-183005-slot1.fit"}));
}

TEST(FitExportRun, ADiskThatFillsLeavesTheOldFileWholeAndNoPartialOne) {
  ProgramRun p("fit-export-full", true, Morning);
  writePlainLog(p.folder);
  fs::create_directories(p.folder / "fit");
  std::ofstream(p.folder / "fit" / "2026-12-24-183005-slot1.fit") << "the last export";
  // The old file's 15 bytes are well under the limit, but the records of 300.5 s do not fit into
  // 1000 bytes, so the write fails part of the way.
  const BinaryRun run = runWithFileLimit({"--export-fit", "fit"}, p.folder, 1000);
  EXPECT_EQ(run.status, 1) << run.error;
  EXPECT_NE(run.error.find("rideometrics: fit/2026-12-24-183005-slot1.fit: File too large"),
            std::string::npos)
      << run.error;
  // One name only: the unfinished file must not stay behind under another.
  EXPECT_EQ(namesIn(p.folder / "fit"), (std::vector<std::string>{"2026-12-24-183005-slot1.fit"}));
  // The old bytes survive only if the new ones are not written over them before they are complete.
  EXPECT_EQ(bytesOf(p.folder / "fit" / "2026-12-24-183005-slot1.fit"), "the last export");
}

TEST(FitExportRun, TwoRidesOfOneLocalStartAreTwoFiles) {
  ProgramRun p("fit-export-same-start", true, Morning);
  // The hour repeated when summer time ends: one local start, an hour apart.
  PlainSqlite::run(p.folder / "ridelog.db",
                   "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER, rider TEXT, "
                   "started TEXT, level INTEGER, planned_minutes INTEGER, seconds REAL, "
                   "meters REAL, phase TEXT, outcome TEXT, level_after INTEGER);"
                   "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-10-25T02:30:00+02:00', 1, 6, "
                   "300.5, 1000, 'workout', 'stopped', 1);"
                   "INSERT INTO rides VALUES (2, 1, 'Ann', '2026-10-25T02:30:00+01:00', 1, 6, "
                   "840, 4000, 'cool-down', 'completed', 2);"
                   "PRAGMA user_version = 1;");
  // In sorted order, where `-` comes before `.`: names[0] is the second ride's file and names[1]
  // the first's. The program prints them in the order of the rides instead.
  const std::vector<std::string> names{"2026-10-25-023000-slot1-2.fit",
                                       "2026-10-25-023000-slot1.fit"};
  const BinaryRun run = runBinary({"--export-fit", "fit"}, p.folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "fit/2026-10-25-023000-slot1.fit\nfit/2026-10-25-023000-slot1-2.fit\n");
  EXPECT_EQ(run.error, "");
  ASSERT_EQ(namesIn(p.folder / "fit"), names);
  const std::string first = bytesOf(p.folder / "fit" / names[1]);
  const std::string second = bytesOf(p.folder / "fit" / names[0]);
  EXPECT_LT(first.size(), second.size()); // 300 s of records, then 840
  // Again: the same names for the same bytes.
  const BinaryRun again = runBinary({"--export-fit", "fit"}, p.folder);
  // The suffix must not climb on a second run: files already there are replaced, not counted as
  // taken names.
  EXPECT_EQ(again.output, run.output);
  EXPECT_EQ(namesIn(p.folder / "fit"), names);
  EXPECT_EQ(bytesOf(p.folder / "fit" / names[1]), first);
  EXPECT_EQ(bytesOf(p.folder / "fit" / names[0]), second);
}

TEST(FitExportRun, AnEscJustAfterTheStartIsLeftOutAndCountedButAllTakesIt) {
  const fs::path folder = TestPaths::freshFolder("fit-export-short");
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-24T18:30:05+01:00', 1, 6, "
                       "0.5, 0, 'warm-up', 'stopped', 1);"
                       "INSERT INTO rides VALUES (2, 1, 'Ann', '2026-12-24T18:31:05+01:00', 1, 6, "
                       "840, 4000, 'cool-down', 'completed', 2);"
                       "PRAGMA user_version = 1;");
  const BinaryRun run = runBinary({"--export-fit", "fit"}, folder);
  // Leaving out the ride of 0.5 s is told on standard error but is no failure.
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "fit/2026-12-24-183105-slot1.fit\n");
  EXPECT_EQ(run.error,
            "rideometrics: 1 ride shorter than a minute left out (--all exports them too)\n");
  // Goes to a folder of its own, so the first export cannot supply one of the two files expected.
  const BinaryRun all = runBinary({"--export-fit", "all", "--all"}, folder);
  EXPECT_EQ(all.status, 0) << all.error;
  EXPECT_EQ(all.output, "all/2026-12-24-183005-slot1.fit\nall/2026-12-24-183105-slot1.fit\n");
  EXPECT_EQ(all.error, "");
}
