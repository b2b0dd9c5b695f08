#include "tests/e2e/binary_run.h"
#include "tests/support/folder_contents.h"
#include "tests/support/plain_sqlite.h"
#include "tests/support/safe_text.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

// `rideometrics --history` of the real program, on logs written by plain SQL as another tool
// would write them.
namespace {
namespace fs = std::filesystem;
using FolderContents::bytesOf;
using FolderContents::namesIn;

// Version 2, as the documentation gives it: a ride with a pulse, one of another slot whose
// name needs quoting, one cut off.
void writeLog(const fs::path& log) {
  PlainSqlite::run(
      log,
      std::string(PlainSqlite::VersionOneSchema) +
          "ALTER TABLE rides ADD COLUMN avg_heart_rate INTEGER;"
          "ALTER TABLE rides ADD COLUMN max_heart_rate INTEGER;"
          "CREATE TABLE heart_rate (ride INTEGER REFERENCES rides(id), second REAL, bpm INTEGER);"
          "INSERT INTO rides VALUES (1, 1, 'Ann', '2026-12-20T08:00:00+01:00', 3, 20, 1680.0, "
          "9012.5, 'cool-down', 'completed', 4, 131, 152);"
          "INSERT INTO rides VALUES (2, 4, 'B\xC3\xB6, \"the\" rider', "
          "'2026-12-21T19:15:30-05:00', "
          "1, 12, 300.5, 1207.0, 'warm-up', 'stopped', 1, NULL, NULL);"
          "INSERT INTO rides VALUES (3, 1, 'Ann', '2026-12-22T08:00:00+01:00', 4, 20, 600.0, "
          "3000.25, "
          "'workout', 'interrupted', NULL, NULL, NULL);"
          "INSERT INTO heart_rate VALUES (1, 20.0, 120), (1, 21.0, 152);"
          "PRAGMA user_version = 2;");
}

const std::string Header =
    "Started           Slot  Rider                 Plan  Ridden  Outcome      Level     "
    "Pulse avg / max\n";
const std::string AnnFirst = "2026-12-20 08:00     1  Ann                     20    28.0  "
                             "completed    3 -> 4    131 / 152\n";
const std::string Bo = "2026-12-21 19:15     4  B\xC3\xB6, \"the\" rider         12     5.0  "
                       "stopped      1 -> 1    -\n";
const std::string AnnCut =
    "2026-12-22 08:00     1  Ann                     20    10.0  interrupted  4 -> -    -\n";

const std::string CsvHeader = "id,slot,rider,started,level,planned_minutes,seconds,meters,phase,"
                              "outcome,level_after,avg_heart_rate,max_heart_rate\n";
const std::string JsonAnnFirst =
    "  {\"id\": 1, \"slot\": 1, \"rider\": \"Ann\", \"started\": \"2026-12-20T08:00:00+01:00\", "
    "\"level\": 3, \"planned_minutes\": 20, \"seconds\": 1680, \"meters\": 9012.5, "
    "\"phase\": \"cool-down\", \"outcome\": \"completed\", \"level_after\": 4, "
    "\"avg_heart_rate\": 131, \"max_heart_rate\": 152}";
const std::string JsonBo =
    "  {\"id\": 2, \"slot\": 4, \"rider\": \"B\\u00F6, \\\"the\\\" rider\", "
    "\"started\": \"2026-12-21T19:15:30-05:00\", \"level\": 1, \"planned_minutes\": 12, "
    "\"seconds\": 300.5, \"meters\": 1207, \"phase\": \"warm-up\", \"outcome\": \"stopped\", "
    "\"level_after\": 1, \"avg_heart_rate\": null, \"max_heart_rate\": null}";
const std::string JsonAnnCut =
    "  {\"id\": 3, \"slot\": 1, \"rider\": \"Ann\", \"started\": \"2026-12-22T08:00:00+01:00\", "
    "\"level\": 4, \"planned_minutes\": 20, \"seconds\": 600, \"meters\": 3000.25, "
    "\"phase\": \"workout\", \"outcome\": \"interrupted\", \"level_after\": null, "
    "\"avg_heart_rate\": null, \"max_heart_rate\": null}";

TEST(RideHistory, PrintsALogWrittenByPlainSqlInEachForm) {
  const fs::path folder = TestPaths::freshFolder("history-forms");
  writeLog(folder / "ridelog.db");
  const std::string before = bytesOf(folder / "ridelog.db");
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } cases[] = {
      {{"--history"}, Header + AnnFirst + Bo + AnnCut},
      {{"--history", "--rider", "1"}, Header + AnnFirst + AnnCut},
      {{"--history", "--rider", "7"}, Header},
      {{"--history", "--json"},
       "[\n" + JsonAnnFirst + ",\n" + JsonBo + ",\n" + JsonAnnCut + "\n]\n"},
      {{"--json", "--history", "--rider", "4"}, "[\n" + JsonBo + "\n]\n"},
      {{"--history", "--rider", "7", "--json"}, "[]\n"},
      {{"--history", "--csv"},
       CsvHeader +
           "1,1,Ann,2026-12-20T08:00:00+01:00,3,20,1680,9012.5,cool-down,completed,4,131,152\n"
           "2,4,\"B\xC3\xB6, \"\"the\"\" rider\",2026-12-21T19:15:30-05:00,1,12,300.5,1207,warm-up,"
           "stopped,1,,\n"
           "3,1,Ann,2026-12-22T08:00:00+01:00,4,20,600,3000.25,workout,interrupted,,,\n"},
      {{"--history", "--csv", "--rider", "2"}, CsvHeader},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.size() > 1 ? c.arguments[1] : c.arguments[0]);
    const BinaryRun run = runBinary(c.arguments, folder);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, c.output);
  }
  EXPECT_EQ(bytesOf(folder / "ridelog.db"), before);
  EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ridelog.db"});
}

TEST(RideHistory, AVersion1LogIsShownWithoutPulseAndNotUpgraded) {
  const fs::path folder = TestPaths::freshFolder("history-v1");
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "INSERT INTO rides VALUES (9, 2, 'Cy', '2026-12-23T10:00:00+00:00', 2, 12, "
                       "90.0, 400.0, 'warm-up', 'stopped', 2); PRAGMA user_version = 1;");
  const BinaryRun run = runBinary({"--history", "--csv"}, folder);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output,
            CsvHeader + "9,2,Cy,2026-12-23T10:00:00+00:00,2,12,90,400,warm-up,stopped,2,,\n");
  EXPECT_EQ(PlainSqlite::value(folder / "ridelog.db", "PRAGMA user_version"), "1");
}

TEST(RideHistory, NoLogIsAnEmptyHistoryAndMakesNothing) {
  const fs::path root = TestPaths::freshFolder("history-none");
  const fs::path here = root / "here", data = root / "data";
  fs::create_directory(here);
  const struct {
    std::vector<std::string> arguments;
    const char* output;
  } cases[] = {
      {{"--history"}, Header.c_str()},
      {{"--history", "--json"}, "[]\n"},
      {{"--history", "--csv"}, CsvHeader.c_str()},
      {{"--history", "--home"}, Header.c_str()},
      {{"--home", "--history", "--json", "--rider", "3"}, "[]\n"},
  };
  for (const auto& c : cases) {
    const BinaryRun run = runBinary(c.arguments, here, {"XDG_DATA_HOME=" + data.string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.error, "");
    EXPECT_EQ(run.output, c.output);
  }
  EXPECT_TRUE(fs::is_empty(here));
  EXPECT_FALSE(fs::exists(data));
}

TEST(RideHistory, ReadsThePerUserFolderWithHome) {
  const fs::path root = TestPaths::freshFolder("history-home");
  fs::create_directories(root / "data" / "rideometrics");
  fs::create_directory(root / "here");
  writeLog(root / "data" / "rideometrics" / "ridelog.db");
  const BinaryRun run = runBinary({"--history", "--home", "--rider", "4"}, root / "here",
                                  {"XDG_DATA_HOME=" + (root / "data").string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, Header + Bo);
}

TEST(RideHistory, AnUnusableLogIsItsReasonAndStatus1) {
  const struct {
    const char* name;
    std::string sql; // empty: the file is this text
    const char* reason;
  } cases[] = {
      {"not a database", "", "it is not an SQLite database"},
      {"newer", std::string(PlainSqlite::VersionOneSchema) + "PRAGMA user_version = 4;",
       "it was made by a newer version of the program (schema version 4; this one knows 3)"},
      {"no column", "CREATE TABLE rides (id INTEGER PRIMARY KEY, slot INTEGER);",
       "its table 'rides' has no column 'rider'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = TestPaths::freshFolder("history-unusable");
    if (c.sql.empty())
      std::ofstream(folder / "ridelog.db") << "id,slot\n" << std::string(1000, 'r');
    else
      PlainSqlite::run(folder / "ridelog.db", c.sql);
    const std::string before = bytesOf(folder / "ridelog.db");
    for (const char* form : {"--json", "--csv"}) {
      const BinaryRun run = runBinary({"--history", form}, folder);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(run.error, std::string("rideometrics: cannot read the ride log 'ridelog.db': ") +
                               c.reason + "\n");
    }
    EXPECT_EQ(bytesOf(folder / "ridelog.db"), before);
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"ridelog.db"});
  }
}

// Whatever another tool put in a text, no byte of it acts on the terminal.
TEST(RideHistory, ShowsOnlySafeCharacters) {
  const fs::path folder = TestPaths::freshFolder("history-safe");
  PlainSqlite::run(folder / "ridelog.db",
                   std::string(PlainSqlite::VersionOneSchema) +
                       "INSERT INTO rides VALUES (1, 1, 'A' || char(27) || '[2J' || char(7) || "
                       "char(155) || 'b' || CAST(X'FF0A0D' AS TEXT) || ',', "
                       "'2026' || char(8), 1, 1, 1.0, 1.0, char(27), 'x' || char(127), NULL);");
  for (const char* form : {"--history", "--json", "--csv"}) {
    SCOPED_TRACE(form);
    const BinaryRun run =
        runBinary(std::string(form) == "--history" ? std::vector<std::string>{"--history"}
                                                   : std::vector<std::string>{"--history", form},
                  folder);
    EXPECT_EQ(run.status, 0);
    std::string lines = run.output;
    std::erase(lines, '\n');
    EXPECT_TRUE(isSafeText(lines)) << run.output;
    EXPECT_NE(run.output.find("A?[2J??b???,"), std::string::npos) << run.output;
  }
}
} // namespace
