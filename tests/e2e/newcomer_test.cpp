/*
 * Starts the real program in a folder of its own and checks how it behaves before any workout: its
 * option texts, its refusals and its exit status. Tests that need no keys collect status, output
 * and error through runBinary. The others drive a PtySession, where each key is typed only after
 * the text it answers has been seen, and the status is read once waitEnd reports the end.
 */
#include "tests/e2e/binary_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <gtest/gtest.h>

// What a newcomer meets first: the short options, the choice of where to draw, and the way
// out of a folder without the pictures.
namespace {
namespace fs = std::filesystem;

// Owns the folder of one test. The tests declare it before any session, so it is destroyed last
// and the folder goes only after the session, even when an ASSERT leaves the test early.
struct Place {
  explicit Place(const std::string& name) : root(TestPaths::freshFolder(name)) {}
  ~Place() { fs::remove_all(root); }
  fs::path root;
};

TEST(Newcomer, ShortOptionsAreTheLongOnes) {
  Place place("newcomer-short");
  // Comparing the two outputs needs no copy of the text here; only the parts listed further down
  // must survive a rewording of the help.
  for (const auto& [shortForm, longForm] :
       {std::pair{"-h", "--help"}, std::pair{"-V", "--version"}}) {
    const BinaryRun viaShort = runBinary({shortForm}, place.root);
    const BinaryRun viaLong = runBinary({longForm}, place.root);
    EXPECT_EQ(viaShort.status, 0) << shortForm;
    EXPECT_EQ(viaShort.output, viaLong.output) << shortForm;
  }
  const BinaryRun help = runBinary({"-h"}, place.root);
  for (const char* part : {"--terminal", "--window", "RIDEOMETRICS_GRAPHICS", "-V, --version"})
    EXPECT_NE(help.output.find(part), std::string::npos) << part;
}

TEST(Newcomer, WindowWithoutADisplayIsOneLineAndStatus1) {
  Place place("newcomer-window");
  const BinaryRun run =
      runBinary({"--window"}, place.root, {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output, "");
  EXPECT_NE(run.error.find("rideometrics: no window: no display is reachable"), std::string::npos)
      << run.error;
  // A refused start must leave nothing behind, not even an empty profile.
  EXPECT_TRUE(fs::is_empty(place.root));
}

TEST(Newcomer, TerminalDrawsInTheTerminalWhereADisplayIsReachable) {
  Place place("newcomer-terminal");
  fs::copy_file(RIDEO_PICTURE_FILE, place.root / "spinloge.pic");
  // A display that would be tried first, and would fail or open a window elsewhere.
  PtyLaunch launch{place.root, {"DISPLAY=:4077", "SDL_VIDEODRIVER=dummy", "LANG=C.UTF-8"}};
  launch.arguments = {"--terminal"};
  PtySession session(launch);
  ASSERT_TRUE(titleToMenu(session));
  // The x counts as a menu choice only once titleToMenu has succeeded, hence the ASSERT before it.
  session.type("x\r");
  const auto ended = session.waitEnd();
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->code, 0);
}

TEST(Newcomer, AFolderWithoutThePicturesSaysTheWayOutAfterTheReport) {
  Place place("newcomer-no-pictures");
  PtyLaunch launch{place.root, {"LANG=C.UTF-8"}};
  // Gives the error stream a pipe of its own, so that standardError can be checked apart from what
  // the terminal shows.
  launch.errorToPipe = true;
  PtySession session(launch);
  ASSERT_TRUE(session.waitForText("File not found in module SPINLOGE"));
  ASSERT_TRUE(session.waitForText("Hit any key to return to system"));
  session.pump(Millis(600)); // keys of the report's first moment are thrown away
  session.type(" ");
  const auto ended = session.waitEnd();
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->code, 1);
  const std::string& error = session.standardError;
  EXPECT_NE(error.find("File not found in module SPINLOGE"), std::string::npos) << error;
  EXPECT_NE(error.find("this folder has no spinloge.pic"), std::string::npos) << error;
  EXPECT_NE(error.find("'rideometrics --home'"), std::string::npos) << error;
  EXPECT_NE(error.find("the installed one is "), std::string::npos) << error;
}
} // namespace
