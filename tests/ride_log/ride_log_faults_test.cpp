#include "ride_log/ride_log.h"
#include "ride_log/ride_log_schema.h"
#include "tests/ride_log/synthetic_ride.h"
#include "tests/support/file_faults.h"
#include "tests/support/folder_contents.h"
#include "tests/support/locking_shell.h"
#include "tests/support/log_faults.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <optional>
#include <sys/resource.h>

using namespace rideo;

// Every way the log can be unusable: the ride's calls all return, the program's wait at the
// end is short, the rider is told once with the file's name, the reason and what of the ride
// the log holds, and a file that is not ours to change keeps every byte.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;

void makeLog(const fs::path& log) {
  RideLogSchema::openForWriting(log);
}

// A limit on the size of every file this process writes; going past it fails the write
// instead of ending the process.
struct FileSizeLimit {
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved);
    previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
  }
  rlimit saved{};
  void (*previous)(int) = nullptr;
};

struct Fault {
  const char* name;
  // Makes the fault in `folder` before the ride; what it gives lives until the ride is over.
  std::function<std::shared_ptr<void>(const fs::path& folder)> before;
  const char* reason;
  bool fileKept; // the log file's bytes are the same after the ride
  // Makes the fault once the ride's row is in.
  std::function<std::shared_ptr<void>(const fs::path& folder)> midRide = nullptr;
  bool atTheEnd = false; // the mid-ride fault once the ride's end is in, before its level
};

// The rows of the log's `rides`; none without the table.
std::string ridesIn(const fs::path& log) {
  const bool table =
      PlainSqlite::value(log, "SELECT count(*) FROM sqlite_schema WHERE name = 'rides'") == "1";
  return table ? PlainSqlite::value(log, "SELECT count(*) FROM rides") : "0";
}

RideLog::Deadline after(int seconds) {
  return std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
}

template <typename T, typename... Args> std::shared_ptr<void> holding(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

std::vector<Fault> faults() {
  std::vector<Fault> table = {
      {"read-only file",
       [](const fs::path& folder) {
         makeLog(folder / "ridelog.db");
         fs::permissions(folder / "ridelog.db", fs::perms::owner_read);
         return holding<FileFaults::AsOrdinaryUser>();
       },
       "the file is read-only", true},
      {"locked past the timeout",
       [](const fs::path& folder) {
         makeLog(folder / "ridelog.db");
         return holding<PlainSqlite::WriteLock>(folder / "ridelog.db");
       },
       "another program kept it locked too long", false},
      {"file size limit", [](const fs::path&) { return holding<FileSizeLimit>(4096); },
       "the file may grow no larger", false},
      {"locked from mid-ride", [](const fs::path&) { return nullptr; },
       "another program kept it locked too long", false,
       [](const fs::path& folder) {
         return holding<PlainSqlite::WriteLock>(folder / "ridelog.db");
       }},
      {"locked before the level", [](const fs::path&) { return nullptr; },
       "another program kept it locked too long", false,
       [](const fs::path& folder) {
         return holding<PlainSqlite::WriteLock>(folder / "ridelog.db");
       },
       true},
  };
  for (const LogFaults::UnusableLog& log : LogFaults::unusableLogs())
    table.push_back({log.name, log.make, log.reason, true});
  if (FileFaults::SmallDisk probe(TestPaths::freshFolder("faults-probe")); probe.mounted) {
    table.push_back({"disk full",
                     [](const fs::path& folder) {
                       auto disk = std::make_shared<FileFaults::SmallDisk>(folder);
                       FileFaults::fill(folder);
                       return std::shared_ptr<void>(disk);
                     },
                     "the disk is full", false});
    table.push_back({"disk full from mid-ride",
                     [](const fs::path& folder) {
                       return std::shared_ptr<void>(
                           std::make_shared<FileFaults::SmallDisk>(folder));
                     },
                     "the disk is full", false,
                     [](const fs::path& folder) {
                       FileFaults::fill(folder);
                       return nullptr;
                     }});
  }
  return table;
}

TEST(RideLogFaults, AnUnusableLogCostsTheRideNothingAndIsToldOnce) {
  for (const Fault& fault : faults()) {
    SCOPED_TRACE(fault.name);
    const fs::path folder = TestPaths::freshFolder("faults-writer");
    const fs::path log = folder / "ridelog.db";
    std::shared_ptr<void> made = fault.before(folder);
    const std::string before = bytesOf(log);
    const bool existed = fs::exists(log);
    const auto started = std::chrono::steady_clock::now();
    {
      RideLog writer(log.string());
      // Two rides of one run: the rider hears of the first failure once.
      for (int rides = 0; rides < 2; ++rides) {
        SyntheticRide ride{writer};
        ride.rider = {2, "Cy", 4};
        ride.pulse = [](float) -> std::int16_t { return 120; };
        ride.start();
        std::shared_ptr<void> midRide;
        auto faultNow = [&](bool atTheEnd) {
          if (fault.midRide && rides == 0 && fault.atTheEnd == atTheEnd) {
            writer.flush(after(RideLog::WaitSeconds));
            midRide = fault.midRide(folder);
          }
        };
        faultNow(false);
        ride.rideTo(600);
        ride.end(RideEnd::Completed);
        faultNow(true);
        const auto ended = std::chrono::steady_clock::now();
        ride.recorded(5);
        writer.flush(after(RideLog::WaitSeconds));
        EXPECT_LT(std::chrono::steady_clock::now() - ended,
                  std::chrono::seconds(RideLog::WaitSeconds));
        // The first ride's failure, saying what of it stands: the row as last written.
        const std::string kept =
            fault.midRide ? "was kept in the ride log " + log.string() + " only in part, as " +
                                PlainSqlite::value(log, "SELECT outcome || ' after ' || "
                                                        "CAST(seconds AS INTEGER) || ' seconds' "
                                                        "FROM rides ORDER BY id LIMIT 1") +
                                (fault.atTheEnd ? ", without the level after it" : "")
                          : "was not kept in the ride log " + log.string();
        EXPECT_EQ(writer.failure(), "the ride " + kept + ": " + fault.reason);
      }
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              std::chrono::seconds(2 * RideLog::WaitSeconds));
    if (fault.fileKept) {
      EXPECT_EQ(fs::exists(log), existed);
      EXPECT_EQ(bytesOf(log), before);
      for (const char* extra : {"ridelog.db-wal", "ridelog.db-shm", "ridelog.db-journal"})
        EXPECT_FALSE(fs::exists(folder / extra)) << extra;
    }
    // What a ride that failed midway left is still a sound log, its row as it was then.
    if (fault.midRide) {
      EXPECT_EQ(PlainSqlite::value(log, "PRAGMA integrity_check"), "ok");
      EXPECT_EQ(PlainSqlite::query(log, "SELECT outcome, level_after FROM rides ORDER BY id")[0],
                (std::vector<std::string>{fault.atTheEnd ? "completed" : "interrupted", "NULL"}));
    }
    made.reset();
    fs::permissions(folder, fs::perms::owner_all);
    // A ride said not to be kept left no row.
    if (!fault.midRide && !fault.fileKept && fs::exists(log)) {
      EXPECT_EQ(ridesIn(log), "0");
    }
  }
}

// Another program holds the log past the wait, at the ride's start or from mid-ride, and lets
// go while the ride goes on or only after its end: the ride waited in memory and is whole in
// the log, its outcome and level after too.
TEST(RideLogFaults, ARideLockedOutOfTheLogIsWrittenWholeOnceTheLockIsLetGo) {
  const struct {
    const char* name;
    const char* journal; // of the log as another program left it
    const char* begin;   // the other program's transaction
    float lockedFrom;    // ride time; 0: from before the start
    float letGoAt;       // ride time; past the ride's end: after the end, before the level
  } cases[] = {
      {"held at the start, let go mid-ride", "wal", "BEGIN IMMEDIATE", 0, 300},
      {"held from mid-ride, let go later", "wal", "BEGIN IMMEDIATE", 60, 300},
      {"held whole at the start, let go after the end", "delete", "BEGIN EXCLUSIVE", 0, 1e9f},
  };
  constexpr float End = 600;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path log = TestPaths::freshFolder("faults-let-go") / "ridelog.db";
    PlainSqlite::run(log, std::string("PRAGMA journal_mode = ") + c.journal + ";" +
                              PlainSqlite::VersionOneSchema + "PRAGMA user_version = 1;");
    std::optional<LockingShell> other;
    {
      RideLog writer(log.string());
      SyntheticRide ride{writer};
      ride.rider = {2, "Cy", 4};
      ride.pulse = [](float) -> std::int16_t { return 120; };
      ride.bike = [](RideStep& step) { step.cadenceRpm = 90; };
      if (c.lockedFrom == 0)
        other.emplace(log.string(), c.begin);
      ride.start();
      ride.rideTo(c.lockedFrom);
      if (c.lockedFrom > 0) {
        writer.flush(after(RideLog::WaitSeconds));
        other.emplace(log.string(), c.begin);
      }
      // An update is refused while the lock is held.
      ride.rideTo(c.lockedFrom + 10);
      writer.waitForUpdates(after(4 * RideLog::WaitSeconds));
      EXPECT_NE(writer.failure(), "");
      ride.rideTo(std::min(c.letGoAt, End));
      if (c.letGoAt <= End)
        other.reset();
      ride.rideTo(End);
      ride.end(RideEnd::Completed);
      other.reset();
      ride.recorded(5);
      writer.flush(after(RideLog::WaitSeconds));
      EXPECT_EQ(writer.failure(), "");
    }
    EXPECT_EQ(PlainSqlite::query(log, "SELECT slot, rider, seconds, outcome, level_after, "
                                      "avg_heart_rate, max_heart_rate FROM rides"),
              (PlainSqlite::Rows{{"2", "Cy", "600.0", "completed", "5", "120", "120"}}));
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(DISTINCT CAST(second AS INTEGER)) "
                                      "FROM heart_rate"),
              "600");
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(*) FROM heart_rate"), "600");
    // The bike's figure of every quarter-step, each once.
    EXPECT_EQ(PlainSqlite::value(log, "SELECT count(DISTINCT second) || ' ' || count(*) || ' ' || "
                                      "min(second) || ' ' || max(second) FROM bike "
                                      "WHERE cadence = 90"),
              "1200 1200 0.5 600.0");
    EXPECT_EQ(PlainSqlite::value(log, "SELECT avg_cadence FROM rides"), "90");
    EXPECT_EQ(PlainSqlite::value(log, "PRAGMA integrity_check"), "ok");
  }
}
} // namespace
