#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/address_sanitizer.h"
#include "tests/support/test_paths.h"
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// While the real program rides in a pseudo-terminal, the tables the loader read to bind it
// and its libraries are no longer in its memory, and no crypto library is loaded (the
// phones' token hashes are the program's own).
namespace {
struct Mapping {
  std::string file;
  long residentKb = 0;
};

// The first segment of every file the process maps, read-only from the file's start.
std::vector<Mapping> loaderTables(pid_t pid) {
  std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
  std::vector<Mapping> found;
  bool inTables = false;
  for (std::string line; std::getline(smaps, line);) {
    std::istringstream fields(line);
    std::string range, perms, offset, device, inode, file;
    fields >> range >> perms >> offset >> device >> inode >> file;
    if (range.find('-') != std::string::npos && range.back() != ':') {
      inTables = perms == "r--p" && offset == "00000000" && file.starts_with("/") &&
                 file.find(".db") == std::string::npos;
      if (inTables)
        found.push_back({file, 0});
    } else if (inTables && range == "Rss:") {
      found.back().residentKb = std::stol(perms);
    }
  }
  return found;
}

TEST(RideMemoryPty, TheLoadersTablesAreGivenBackWhileRiding) {
#ifdef RIDEO_ASAN
  GTEST_SKIP() << "the sanitizer's runtime looks symbols up as the program runs";
#endif
  const auto folder = TestPaths::folderWithPictures("ride-memory");
  const std::vector<unsigned char> ann = riderRecord("Ann", 35, 1, "12-01-2026", {});
  std::ofstream(folder / "spinlog.dat", std::ios::binary)
      .write(reinterpret_cast<const char*>(ann.data()), static_cast<std::streamsize>(ann.size()));
  PtySession s(
      PtyLaunch{folder, {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "RIDEOMETRICS_GRAPHICS=blocks"}});
  ASSERT_TRUE(answer(s, "VERSION 1.0 * AUGUST 1990", "\r"));
  ASSERT_TRUE(answer(s, " Select User - ", "1\r"));
  ASSERT_TRUE(answer(s, "SELECTION:", "S\r"));
  ASSERT_TRUE(s.waitForText("WARM-UP", Millis(60000)));
  s.pump(Millis(8000)); // past the log's first writes, and what the ride gave back then
  const std::vector<Mapping> tables = loaderTables(s.pid);
  bool sqlite = false;
  for (const Mapping& m : tables) {
    sqlite = sqlite || m.file.find("libsqlite3") != std::string::npos;
    EXPECT_EQ(m.residentKb, 0) << m.file;
    EXPECT_EQ(m.file.find("libnettle"), std::string::npos) << m.file;
  }
  EXPECT_TRUE(sqlite) << "the ride log's library is mapped";
  EXPECT_GE(tables.size(), 4u);
}
} // namespace
