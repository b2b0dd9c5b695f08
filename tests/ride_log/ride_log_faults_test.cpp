#include "ride_log/ride_log.h"
#include "ride_log/ride_log_schema.h"
#include "tests/ride_log/synthetic_ride.h"
#include "tests/support/file_faults.h"
#include "tests/support/folder_contents.h"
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
#include <sys/resource.h>

// Every way the log can be unusable: the ride's calls all return, the program's wait at the
// end is short, the rider is told once with the file's name and the reason, and a file that
// is not ours to change keeps every byte.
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
};

template <typename T, typename... Args> std::shared_ptr<void> holding(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

std::vector<Fault> faults() {
  std::vector<Fault> table = {
      {"read-only folder", [](const fs::path& folder) { return LogFaults::readOnlyFolder(folder); },
       "its folder may not be written", true},
      {"read-only file",
       [](const fs::path& folder) {
         makeLog(folder / "ridelog.db");
         fs::permissions(folder / "ridelog.db", fs::perms::owner_read);
         return holding<FileFaults::AsOrdinaryUser>();
       },
       "the file is read-only", true},
      {"not a database",
       [](const fs::path& folder) {
         std::ofstream(folder / "ridelog.db") << "id,slot\n" << std::string(2000, 'r');
         return nullptr;
       },
       "it is not an SQLite database", true},
      {"damaged",
       [](const fs::path& folder) {
         LogFaults::damaged(folder / "ridelog.db");
         return nullptr;
       },
       "the database in it is damaged", true},
      {"newer version",
       [](const fs::path& folder) {
         LogFaults::claimingVersion(folder / "ridelog.db", 4);
         return nullptr;
       },
       "it was made by a newer version of the program (schema version 4; this one knows 3)", true},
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
  };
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
        writer.nextRider({2, "Cy", 4});
        SyntheticRide ride{writer};
        ride.pulse = [](float) -> std::int16_t { return 120; };
        ride.start();
        std::shared_ptr<void> midRide;
        if (fault.midRide && rides == 0) {
          writer.flush(std::chrono::steady_clock::now() + std::chrono::seconds(5));
          midRide = fault.midRide(folder);
        }
        ride.rideTo(600);
        ride.end(RideEnd::Completed);
        writer.finish(5);
        EXPECT_EQ(writer.failure(),
                  "the ride was not kept in the ride log " + log.string() + ": " + fault.reason);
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
    // What a ride that failed midway left is still a sound log, its row interrupted.
    if (fault.midRide) {
      EXPECT_EQ(PlainSqlite::value(log, "PRAGMA integrity_check"), "ok");
      EXPECT_EQ(PlainSqlite::value(log, "SELECT outcome FROM rides"), "interrupted");
    }
    made.reset();
    fs::permissions(folder, fs::perms::owner_all);
  }
}
} // namespace
