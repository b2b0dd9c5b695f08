/*
 * Runs the built program with --progress and --png in fresh folders and judges it from outside: by
 * exit status, by what it prints and by the files it leaves. The first test decodes the PNG
 * through ImageMagick and compares single pixels with the palette. The failure tests expect status
 * 1 and a reason on the error output, then check that the folder holds nothing new.
 */
#include "console/backends/common/palette.h"
#include "tests/e2e/binary_run.h"
#include "tests/support/command_output.h"
#include "tests/support/folder_contents.h"
#include "tests/support/other_build.h"
#include "tests/support/test_paths.h"
#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

using namespace rideo;

// rideometrics --progress as a user runs it, the PNG read back by ImageMagick.
namespace {
struct Picture {
  std::string rgb;
  // The picture's pixel over the middle of a page pixel: 2 picture pixels a page column,
  // 4.8 a page row.
  Rgb atPage(int x, int y) const {
    // A page row covers 4.8 picture rows, so the middle of row y is 4.8y + 2.4, here (2y + 1) * 24
    // / 10 in whole numbers. For (39, 100) that is picture row 482 and column 78, and the bytes
    // start at (482 * 1280 + 78) * 3 = 1851114.
    const std::size_t at = (static_cast<std::size_t>((2 * y + 1) * 24 / 10) * 1280 + 2 * x) * 3;
    return {static_cast<std::uint8_t>(rgb[at]), static_cast<std::uint8_t>(rgb[at + 1]),
            static_cast<std::uint8_t>(rgb[at + 2])};
  }
};

// The checks in here do not end the test, as gtest's ASSERT macros need a function that returns
// void. A caller has to check the size itself before atPage indexes the string.
Picture readPicture(const std::filesystem::path& file) {
  const std::string name = file.string();
  EXPECT_EQ(TestCommands::output("identify -format '%m %w %h' '" + name + "'"), "PNG 1280 960");
  Picture p{
      TestCommands::output("stream -map rgb -storage-type char '" + name + "' - 2>/dev/null")};
  EXPECT_EQ(p.rgb.size(), 1280u * 960 * 3);
  return p;
}

TEST(ProgressCommand, PngOfThePageWithoutALog) {
  const auto folder = TestPaths::freshFolder("progress_png");
  const BinaryRun run = runBinary({"--progress", "--rider", "4", "--png", "page.png"}, folder);
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.error, "");
  const Picture p = readPicture(folder / "page.png");
  ASSERT_EQ(p.rgb.size(), 1280u * 960 * 3);
  EXPECT_EQ(p.atPage(39, 100), Palette[7]);  // the minutes' axis
  EXPECT_EQ(p.atPage(300, 155), Palette[7]); // the baseline
  EXPECT_EQ(p.atPage(300, 100), Palette[1]); // nothing ridden
  // Only the picture was made: no log, no profile, no temporary file.
  EXPECT_EQ(FolderContents::namesIn(folder), std::vector<std::string>{"page.png"});
}

TEST(ProgressCommand, HomeReadsThePerUserLogAndMakesNothing) {
  const auto home = TestPaths::freshFolder("progress_home");
  // HOME is the test's folder, so a data folder made by the run would show up there as .local.
  const BinaryRun run = runBinary({"--home", "--progress", "--png", "page.png"}, home,
                                  {"HOME=" + home.string(), "XDG_DATA_HOME"});
  EXPECT_EQ(run.status, 0) << run.error;
  EXPECT_TRUE(std::filesystem::exists(home / "page.png"));
  EXPECT_FALSE(std::filesystem::exists(home / ".local"));
}

// libpng is in a plugin: a copy of the program without it, or with the plugin of another
// build, says why and writes nothing.
TEST(ProgressCommand, WithoutThePngPluginThePageIsNotWrittenAndTheReasonSaysWhy) {
  struct Case {
    bool plugin;
    std::string reason;
  };
  // The same identity goes into the copied plugin and into the expected text, so the message has
  // to name the build it found.
  const std::string other = OtherBuild::identity(OtherBuild::Difference::Hash);
  const auto folder = TestPaths::freshFolder("progress_png_no_plugin");
  const std::string bin = (folder / "bin").string();
  const Case cases[] = {
      {false, "rideometrics-png.so is neither in " + bin + "/ nor in " + folder.string() +
                  "/lib/rideometrics/"},
      {true, bin + "/rideometrics-png.so is from another build (its build: " + other +
                 "; the program's: " + PluginFile::ThisBuild + ")"},
  };
  for (const Case& c : cases) {
    // copy_file throws when its target exists, so the second case needs the first case's program
    // gone.
    std::filesystem::remove_all(bin);
    std::filesystem::create_directory(bin);
    std::filesystem::copy_file(RIDEO_BINARY, bin + "/rideometrics");
    if (c.plugin)
      OtherBuild::copyPlugin("rideometrics-png.so", bin + "/rideometrics-png.so", other);
    const BinaryRun run =
        runBinary({"--progress", "--png", "page.png"}, folder, {}, bin + "/rideometrics");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.error, "rideometrics: cannot write page.png: " + c.reason + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "page.png"));
  }
}

TEST(ProgressCommand, AFileThatCannotBeWrittenIsItsReasonAndStatus1) {
  const auto folder = TestPaths::freshFolder("progress_png_faults");
  // The name is taken by a folder, which cannot be opened for writing as a file.
  std::filesystem::create_directory(folder / "a folder");
  struct Case {
    std::string file, reason;
  };
  const Case cases[] = {
      {"no/such/page.png", "rideometrics: cannot create no/such/page.png"},
      {"a folder", "a folder"},
  };
  for (const Case& c : cases) {
    const BinaryRun run = runBinary({"--progress", "--png", c.file}, folder);
    EXPECT_EQ(run.status, 1) << c.file;
    EXPECT_NE(run.error.find(c.reason), std::string::npos) << run.error;
    EXPECT_EQ(run.error.back(), '\n');
  }
  // The one entry is the folder made above: neither a part of no/such nor a temporary file is
  // left.
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a folder"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                          std::filesystem::directory_iterator{}),
            1);
}
} // namespace
