/*
 * Makes two databases by plain SQL, one without a rides table and one with the table but a foreign
 * application_id, and runs four commands on each. The commands share the folder, so bytes and file
 * names are compared after each run: a journal, a page or an upgrade left by one would show at
 * once.
 */
#include "tests/e2e/binary_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/test_paths.h"
#include <gtest/gtest.h>

// Another program's database named ridelog.db: every command that reads the log refuses it
// with one line and leaves it, and the folder, as they were.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

TEST(ForeignLog, EveryReaderOfTheLogRefusesAnotherProgramsDatabase) {
  const struct {
    const char* name;
    const char* sql;
    // Must follow the command's own beginning word for word. The id is told in hexadecimal:
    // 1196444487 is 0x47504B47.
    const char* reason;
  } files[] = {
      {"other tables and no rides",
       "CREATE TABLE tracks (id INTEGER PRIMARY KEY, name TEXT);"
       "INSERT INTO tracks (name) VALUES ('river loop');",
       "it belongs to another program: it has tables but none named 'rides'"},
      {"another program's application_id",
       "PRAGMA application_id = 1196444487; CREATE TABLE rides (id INTEGER PRIMARY KEY, "
       "slot INTEGER, rider TEXT, started TEXT, level INTEGER, planned_minutes INTEGER, "
       "seconds REAL, meters REAL, phase TEXT, outcome TEXT, level_after INTEGER);",
       "it belongs to another program: its application_id is 0x47504B47"},
  };
  const struct {
    std::vector<std::string> arguments;
    const char* says; // before the reason
  } commands[] = {
      {{"--history"}, "cannot read the ride log 'ridelog.db': "},
      {{"--history", "--json"}, "cannot read the ride log 'ridelog.db': "},
      {{"--export-fit", "fit"}, "cannot read the ride log 'ridelog.db': "},
      {{"--progress", "--png", "page.png"}, "ridelog.db: "},
  };
  for (const auto& f : files) {
    const fs::path folder = TestPaths::freshFolder("foreign-log");
    PlainSqlite::run(folder / "ridelog.db", f.sql);
    // Taken before the first command, so that a change made by any of the four is found against
    // the untouched file.
    const std::string before = bytesOf(folder / "ridelog.db");
    for (const auto& command : commands) {
      SCOPED_TRACE(std::string(f.name) + ", " + command.arguments[0]);
      const BinaryRun run = runBinary(command.arguments, folder);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.error, std::string("rideometrics: ") + command.says + f.reason + "\n");
      EXPECT_EQ(bytesOf(folder / "ridelog.db"), before);
      // --progress names page.png, which must not be made when the log is refused; nor may a file
      // of SQLite's own stay behind.
      EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ridelog.db"});
    }
  }
}
} // namespace
