/*
 * Runs exportFit against real folders and checks which files appear, what they are called, what
 * they hold and what is said about rides left out. A ride that cannot be exported adds a line to
 * notes and the export goes on, while a folder or file that cannot be written throws
 * std::runtime_error. The heart rate comes from a lookup by ride id, which pulseFor stands in for.
 * Results are compared as whole bytes or as folder listings, so leftover files are noticed as
 * well.
 */
#include "fit_export/fit_export.h"
#include "tests/fit_export/ride_fixtures.h"
#include "tests/support/folder_contents.h"
#include "tests/support/test_paths.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>

using namespace rideo;

namespace {
namespace fs = std::filesystem;
using FolderContents::namesIn;
using Bytes = std::vector<char>;

Bytes read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Answers only for the given id and gives every other ride an empty pulse. The samples are
// captured by copy, so the lookup may outlive the call. pulseFor(0, {}) means no pulse for any
// ride.
HeartRateLookup pulseFor(std::int64_t id, std::vector<HeartRateSample> samples) {
  return [id, samples](std::int64_t ride) {
    return ride == id ? samples : std::vector<HeartRateSample>{};
  };
}
} // namespace

TEST(FitExport, OneFileARideNamedAfterItsLocalStartAndSlot) {
  // Two levels below the fresh folder, so exportFit has to make the missing parents too.
  const fs::path folder = TestPaths::freshFolder("fit_names") / "exports" / "fit";
  std::string notes;
  const auto written = exportFit({RideFixtures::completed(), RideFixtures::stoppedInWorkout()},
                                 pulseFor(1, RideFixtures::pulse(0, 840)), folder, notes);
  ASSERT_EQ(written.size(), 2u);
  EXPECT_EQ(written[0], folder / "2026-12-24-183005-slot1.fit");
  EXPECT_EQ(written[1], folder / "2026-12-25-070500-slot3.fit");
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"2026-12-24-183005-slot1.fit",
                                                       "2026-12-25-070500-slot3.fit"}));
  EXPECT_EQ(notes, "");
}

// The numbers that tell equal names apart count rides within one export, not files already on
// disk. A second run therefore replaces the same two files instead of adding "-2" copies beside
// them.
TEST(FitExport, TheSameExportTwiceGivesTheSameBytes) {
  const fs::path folder = TestPaths::freshFolder("fit_twice");
  std::string notes;
  const std::vector<LoggedRide> rides{RideFixtures::completed(), RideFixtures::stoppedInWorkout()};
  const auto lookup = pulseFor(2, RideFixtures::pulse(10, 200));
  const auto first = exportFit(rides, lookup, folder, notes);
  std::vector<Bytes> before;
  for (const fs::path& path : first)
    before.push_back(read(path));
  const auto second = exportFit(rides, lookup, folder, notes);
  ASSERT_EQ(second, first);
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(read(second[i]), before[i]) << first[i];
  EXPECT_EQ(namesIn(folder).size(), 2u);
}

// The name holds local time without its offset, so both passes through 02:30 on the night the
// clocks go back give the same name. The first ride keeps the plain name and later ones with the
// same second and slot get -2, -3 and so on. Another slot or another second starts afresh.
TEST(FitExport, RidesOfOneLocalStartAndSlotEachKeepAFileOfTheirOwn) {
  struct Case {
    const char* started;
    int slot;
    const char* name;
  };
  // In the export's order; each ride's seconds differ, so each file is its ride's own.
  const Case cases[] = {
      {"2026-10-25T02:30:00+02:00", 1, "2026-10-25-023000-slot1.fit"},   // summer time
      {"2026-10-25T02:30:00+01:00", 1, "2026-10-25-023000-slot1-2.fit"}, // the hour again
      {"2026-10-25T02:30:00+01:00", 2, "2026-10-25-023000-slot2.fit"},   // another slot
      {"2026-10-25T02:30:00+01:00", 1, "2026-10-25-023000-slot1-3.fit"}, // a second copy
      {"2026-10-25T02:30:01+01:00", 1, "2026-10-25-023001-slot1.fit"},
  };
  const fs::path root = TestPaths::freshFolder("fit_same_start");
  std::vector<LoggedRide> rides;
  for (const Case& c : cases) {
    LoggedRide ride = RideFixtures::completed();
    ride.id = static_cast<std::int64_t>(rides.size()) + 1;
    ride.started = c.started;
    ride.slot = c.slot;
    // Lengths run from 100 to 140 s: all different, so swapped or overwritten files show up, and
    // all at least a minute, so none is left out as short.
    ride.seconds = 100.0 + 10.0 * static_cast<double>(rides.size());
    rides.push_back(ride);
  }
  std::string notes;
  const auto first = exportFit(rides, pulseFor(0, {}), root / "fit", notes);
  ASSERT_EQ(first.size(), std::size(cases));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(first[i], root / "fit" / cases[i].name);
    names.push_back(cases[i].name);
    // What the ride gives alone, so no later ride of the export wrote over it.
    const fs::path alone = root / ("alone" + std::to_string(i));
    // Alone, the ride gets the plain name without a number, so equal bytes also show that the
    // file's name has no effect on its content.
    EXPECT_EQ(read(first[i]), read(exportFit({rides[i]}, pulseFor(0, {}), alone, notes)[0]))
        << cases[i].name;
  }
  // The listing is compared in sorted order, which differs from the export's: '-' sorts before
  // '.', so slot1-2.fit comes ahead of slot1.fit.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(namesIn(root / "fit"), names);
  // Again into the same folder: the same names for the same bytes.
  std::vector<Bytes> before;
  for (const fs::path& path : first)
    before.push_back(read(path));
  ASSERT_EQ(exportFit(rides, pulseFor(0, {}), root / "fit", notes), first);
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(read(first[i]), before[i]) << cases[i].name;
  EXPECT_EQ(namesIn(root / "fit"), names);
  EXPECT_EQ(notes, "");
}

TEST(FitExport, AnExistingFileIsReplacedWhole) {
  const fs::path folder = TestPaths::freshFolder("fit_replace");
  // Far longer than the new file, so old bytes left behind the new ones would break the size limit
  // below.
  std::ofstream(folder / "2026-12-24-183005-slot1.fit") << std::string(100000, 'x');
  std::string notes;
  // The final true lets in rides shorter than a minute; without it this 1.5 s ride would be left
  // out.
  const auto written = exportFit({RideFixtures::tiny()}, pulseFor(0, {}), folder, notes, {}, true);
  ASSERT_EQ(written.size(), 1u);
  const Bytes bytes = read(written[0]);
  // Must hold before the slice below, which reads bytes 8 to 11 of the header.
  ASSERT_GT(bytes.size(), 14u);
  EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), ".FIT");
  EXPECT_LT(bytes.size(), 1000u);
}

// Each case pairs one bad ride with a good one: the good ride must still be exported and the bad
// one must leave exactly one line. The dates try the edges of FIT's 32-bit seconds:
// 1998-07-03T21:24:15Z is one second short of 0x10000000, and 2126-02-06T06:28:15Z is 0xFFFFFFFF,
// the value that stands for "no date". Lengths must lie within 0 and the plan's 840 s. NaN needs
// its own case because every ordered comparison with it is false.
TEST(FitExport, RidesThatCannotBeDatedOrMeasuredAreLeftOutWithALine) {
  struct Case {
    const char* started;
    double seconds;
    const char* note;
  };
  const Case cases[] = {
      {"2026-12-24 18:30:05", 840, "ride 1 left out: its start time is no ISO 8601"},
      {"1998-07-03T21:24:15Z", 840, "ride 1 left out: it started before mid-1998"},
      {"1989-12-31T00:00:00Z", 840, "ride 1 left out: it started before mid-1998"},
      {"2026-12-24T18:30:05+01:00", -1, "ride 1 left out: its seconds are not within its plan"},
      {"2026-12-24T18:30:05+01:00", 841, "ride 1 left out: its seconds are not within its plan"},
      {"2026-12-24T18:30:05+01:00", std::numeric_limits<double>::quiet_NaN(),
       "ride 1 left out: its seconds are not within its plan"},
      {"2126-02-06T06:28:15Z", 840, "ride 1 left out: it started after the last date"},
  };
  for (const Case& c : cases) {
    const fs::path folder = TestPaths::freshFolder("fit_skipped");
    LoggedRide bad = RideFixtures::completed();
    bad.started = c.started;
    bad.seconds = c.seconds;
    std::string notes;
    const auto written =
        exportFit({bad, RideFixtures::stoppedInWorkout()}, pulseFor(0, {}), folder, notes);
    EXPECT_EQ(written, (std::vector<fs::path>{folder / "2026-12-25-070500-slot3.fit"}))
        << c.started;
    const std::string text = notes;
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the note.
    EXPECT_EQ(text.rfind(c.note, 0), 0u) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  }
  // The first FIT date that is no device time is exported.
  LoggedRide earliest = RideFixtures::completed();
  earliest.started = "1998-07-03T21:24:16Z"; // 0x10000000 seconds after 1989-12-31
  std::string notes;
  EXPECT_EQ(
      exportFit({earliest}, pulseFor(0, {}), TestPaths::freshFolder("fit_1998"), notes).size(), 1u);
  EXPECT_EQ(notes, "");
}

TEST(FitExport, AFolderThatCannotBeWrittenIsTheReasonAndNoPartialFile) {
  const fs::path root = TestPaths::freshFolder("fit_unwritable");
  std::ofstream(root / "plain") << "a file, not a folder";
  std::string notes;
  const auto lookup = pulseFor(0, {});
  // Under a file: the folder cannot be made.
  try {
    exportFit({RideFixtures::completed()}, lookup, root / "plain" / "fit", notes);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    // The message has to name the folder, so that the user learns which path failed.
    EXPECT_NE(std::string(e.what()).find((root / "plain" / "fit").string()), std::string::npos)
        << e.what();
  }
  // A folder where the file should go: the rename fails, the temporary file goes.
  const fs::path folder = root / "taken";
  // create_directories makes a folder bearing the very name the export is about to use.
  fs::create_directories(folder / "2026-12-24-183005-slot1.fit");
  try {
    exportFit({RideFixtures::completed()}, lookup, folder, notes);
    FAIL() << "no failure";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("2026-12-24-183005-slot1.fit: "), std::string::npos)
        << e.what();
  }
  // The listing would also show a temporary file left behind; only the folder that was there
  // before may remain.
  EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"2026-12-24-183005-slot1.fit"}));
  EXPECT_TRUE(fs::is_directory(folder / "2026-12-24-183005-slot1.fit"));
}

// The folder is made only once there is a ride to write, so neither an empty list nor a list of
// undated rides leaves one behind.
TEST(FitExport, NothingToWriteMakesNoFolderAndAFailureKeepsTheFilesWrittenBefore) {
  const fs::path root = TestPaths::freshFolder("fit_nothing");
  std::string notes;
  LoggedRide undated = RideFixtures::completed();
  undated.started = "yesterday";
  for (const std::vector<LoggedRide>& rides : {std::vector<LoggedRide>{}, {undated}}) {
    EXPECT_TRUE(exportFit(rides, pulseFor(0, {}), root / "fit", notes).empty());
    EXPECT_FALSE(fs::exists(root / "fit"));
  }
  // The second ride's name is taken by a folder: the first file is told and stays whole.
  fs::create_directories(root / "fit" / "2026-12-25-070500-slot3.fit");
  // When exportFit throws, its return value is lost. The callback is then the only word of the
  // files already finished, so it must have been called for the first ride before the second one
  // failed.
  std::vector<fs::path> told;
  EXPECT_THROW(exportFit({RideFixtures::completed(), RideFixtures::stoppedInWorkout()},
                         pulseFor(0, {}), root / "fit", notes,
                         [&](const fs::path& path) { told.push_back(path); }),
               std::runtime_error);
  EXPECT_EQ(told, (std::vector<fs::path>{root / "fit" / "2026-12-24-183005-slot1.fit"}));
  // The second name is the blocking folder itself, not an exported file.
  EXPECT_EQ(namesIn(root / "fit"), (std::vector<std::string>{"2026-12-24-183005-slot1.fit",
                                                             "2026-12-25-070500-slot3.fit"}));
  EXPECT_EQ(read(told[0]).size(),
            read(exportFit({RideFixtures::completed()}, pulseFor(0, {}), root / "again", notes)[0])
                .size());
}

// The limit is strict: 59.5 s is short and 60.0 s is not. Short rides share one line with their
// count, unlike undatable rides, which get a line each.
TEST(FitExport, RidesShorterThanAMinuteAreCountedAndLeftOutUnlessAskedFor) {
  std::vector<LoggedRide> rides;
  for (const double seconds : {0.0, 59.5, 60.0, 840.0}) {
    LoggedRide ride = RideFixtures::completed();
    ride.id = static_cast<std::int64_t>(rides.size()) + 1;
    ride.seconds = seconds;
    // The list's size before the push gives the minute, 18:30 to 18:33, so the names differ and
    // show which rides were kept. It works for up to ten rides, as the minute has room for one
    // more digit.
    ride.started = "2026-12-24T18:3" + std::to_string(rides.size()) + ":05+01:00";
    rides.push_back(ride);
  }
  const struct {
    bool shortRides;
    std::vector<std::string> names;
    std::string notes;
  } cases[] = {
      {false,
       {"2026-12-24-183205-slot1.fit", "2026-12-24-183305-slot1.fit"},
       "2 rides shorter than a minute left out (--all exports them too)\n"},
      {true,
       {"2026-12-24-183005-slot1.fit", "2026-12-24-183105-slot1.fit", "2026-12-24-183205-slot1.fit",
        "2026-12-24-183305-slot1.fit"},
       ""},
  };
  // With shortRides set, even the ride of 0 seconds gets a file, and notes stays empty.
  for (const auto& c : cases) {
    const fs::path folder = TestPaths::freshFolder("fit_short");
    std::string notes;
    exportFit(rides, pulseFor(0, {}), folder, notes, {}, c.shortRides);
    EXPECT_EQ(namesIn(folder), c.names) << c.shortRides;
    EXPECT_EQ(notes, c.notes);
  }
  std::string notes;
  // One short ride on its own checks the singular wording, "1 ride" instead of "2 rides".
  exportFit({rides[1]}, pulseFor(0, {}), TestPaths::freshFolder("fit_short_one"), notes);
  EXPECT_EQ(notes, "1 ride shorter than a minute left out (--all exports them too)\n");
}
