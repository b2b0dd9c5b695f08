/*
 * Writes pictures with PngFile into fresh folders and checks the decoded pixels, the text of a
 * failure and what the folder holds afterwards. Listing the folder is how a leftover temporary
 * file would be noticed, after success as well as failure. Failures arrive as exceptions, which
 * reasonFor turns into strings that can be compared or sent from a child process. The pixel checks
 * need the identify command on the machine.
 */
#include "console/png/png_file.h"
#include "tests/support/command_output.h"
#include "tests/support/file_faults.h"
#include "tests/support/folder_contents.h"
#include "tests/support/test_paths.h"
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace rideo;

// What we write, read back by ImageMagick's identify.
namespace {
namespace fs = std::filesystem;

std::string identify(const fs::path& path, const std::string& format) {
  // Single quotes keep the shell from reading the brackets and braces in the format, so neither
  // argument may contain one. Sending errors to the output puts identify's own complaint into the
  // failed comparison.
  return TestCommands::output("identify -format '" + format + "' '" + path.string() + "' 2>&1");
}

std::vector<std::string> names(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& entry : fs::directory_iterator(folder))
    out.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

// Two rows of three pixels each.
const std::vector<std::uint8_t> Rgb{0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00,
                                    0xAA, 0x55, 0x00, 0x00, 0x00, 0xAA, 0x55, 0xFF, 0x55};

TEST(PngFile, WritesRgbPixelsAsAnotherReaderSeesThem) {
  const fs::path path = TestPaths::freshFolder("png-rgb") / "picture.png";
  PngFile::write(path.string(), 3, 2, Rgb);
  // Pixels are addressed as column,row from 0: p{0,1} is the first of the second row, the fourth
  // triple of Rgb, AA5500.
  EXPECT_EQ(identify(path, "%m %w %h %z %[channels] %[hex:p{0,0}] %[hex:p{1,0}] %[hex:p{2,0}] "
                           "%[hex:p{0,1}] %[hex:p{1,1}] %[hex:p{2,1}]"),
            "PNG 3 2 8 srgb 102030 FFFFFF 000000 AA5500 0000AA 55FF55");
  EXPECT_EQ(names(path.parent_path()), std::vector<std::string>{"picture.png"});
}

TEST(PngFile, WritesRgbaWithItsTransparency) {
  const fs::path path = TestPaths::freshFolder("png-rgba") / "icon.png";
  // Four bytes a pixel with alpha last: 6C 6C 6C D5 must come back as 6C6C6CD5, not blended or
  // rounded.
  PngFile::writeRgba(path.string(), 2, 1, {0, 0, 0, 0, 0x6C, 0x6C, 0x6C, 0xD5});
  EXPECT_EQ(identify(path, "%w %h %[channels] %[hex:p{0,0}] %[hex:p{1,0}]"),
            "2 1 srgba 00000000 6C6C6CD5");
}

TEST(PngFile, ReplacesAnOldFileWhole) {
  const fs::path folder = TestPaths::freshFolder("png-replace");
  std::ofstream(folder / "picture.png") << "an older, longer file that is not a picture at all";
  PngFile::write((folder / "picture.png").string(), 3, 2, Rgb);
  // p{2,1} is the last pixel, so its value shows that the new picture arrived to its end.
  EXPECT_EQ(identify(folder / "picture.png", "%w %h %[hex:p{2,1}]"), "3 2 55FF55");
  EXPECT_EQ(names(folder), std::vector<std::string>{"picture.png"});
}

// The reason the writer gives for `path`, or "" when it wrote.
std::string reasonFor(const fs::path& path, int width, int height,
                      const std::vector<std::uint8_t>& rgb) {
  // Other kinds of exception are not caught here and fail the test.
  try {
    PngFile::write(path.string(), width, height, rgb);
    return "";
  } catch (const std::runtime_error& error) {
    return error.what();
  }
}

TEST(PngFile, AFailureNamesTheFileAndWhyAndLeavesNothing) {
  const fs::path folder = TestPaths::freshFolder("png-faults");
  std::ofstream(folder / "plain-file").close();
  fs::create_directory(folder / "a-folder");
  struct Case {
    fs::path path;
    int width, height;
    // How many of Rgb's 18 bytes to pass. A 3x2 picture needs 3 * 2 * 3 = 18, so 17 is one short;
    // a 0x2 picture needs 0, so its length agrees and the width has to be refused by itself.
    std::size_t bytes;
    std::string reason;
  };
  const std::string at = folder.string() + "/";
  const std::vector<Case> cases = {
      {folder / "missing" / "p.png", 3, 2, 18,
       "cannot create " + at + "missing/p.png: No such file or directory"},
      {folder / "plain-file" / "p.png", 3, 2, 18,
       "cannot create " + at + "plain-file/p.png: Not a directory"},
      // The temporary file is made and written, and the rename fails.
      {folder / "a-folder", 3, 2, 18, "cannot replace " + at + "a-folder: Is a directory"},
      {folder / "short.png", 3, 2, 17,
       "cannot write " + at + "short.png: 17 bytes for a 3x2 picture"},
      {folder / "empty.png", 0, 2, 0,
       "cannot write " + at + "empty.png: no pixels in a 0x2 picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const std::vector<std::uint8_t> rgb(Rgb.begin(), Rgb.begin() + c.bytes);
    EXPECT_EQ(reasonFor(c.path, c.width, c.height, rgb), c.reason);
    // The same listing is expected after each case, so a stray file from one would also show up in
    // the next.
    EXPECT_EQ(names(folder), (std::vector<std::string>{"a-folder", "plain-file"}));
    EXPECT_TRUE(fs::is_empty(folder / "a-folder"));
  }
}

// A read-only folder, as a rider without write permission meets it: root writes anywhere,
// so a root test drops to nobody in a child first.
TEST(PngFile, AReadOnlyFolderIsAPlainReason) {
  const fs::path folder = TestPaths::freshFolder("png-read-only");
  std::ofstream(folder / "old.png") << "old";
  // Without write permission on the folder no new file can be made in it, whatever the mode of
  // old.png.
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  int pipe[2];
  ASSERT_EQ(::pipe(pipe), 0);
  // The user is changed in a child because a process that has given up root cannot take it back,
  // and the parent still needs its rights.
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // The group goes first: after setuid the process would no longer be allowed to change it. Exit
    // code 2 means the change failed, 3 that the reason was not sent whole.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(2);
    // The child's memory is its own, so the reason travels through the pipe. Leaving by _exit
    // avoids running the parent's exit handlers and flushing its copied output a second time.
    const std::string reason = reasonFor(folder / "old.png", 3, 2, Rgb);
    const bool sent =
        ::write(pipe[1], reason.data(), reason.size()) == static_cast<ssize_t>(reason.size());
    ::_exit(sent ? 0 : 3);
  }
  ::close(pipe[1]);
  std::string reason;
  std::array<char, 256> buffer{};
  // Reading ends when no write end is open any more, which is why the parent closed its own copy
  // first.
  for (ssize_t got; (got = ::read(pipe[0], buffer.data(), buffer.size())) > 0;)
    reason.append(buffer.data(), static_cast<std::size_t>(got));
  ::close(pipe[0]);
  // The child is collected, and the folder made writable again, before the checks, so that a
  // failed one leaves nothing that resists removal.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::chmod(folder.c_str(), 0755);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(reason, "cannot create " + (folder / "old.png").string() + ": Permission denied");
  EXPECT_EQ(names(folder), std::vector<std::string>{"old.png"});
  std::ifstream old(folder / "old.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "old");
}
} // namespace

// A full disk: the old picture stays whole and no temporary file is left.
TEST(PngFile, AFullDiskKeepsTheOldPictureWhole) {
  const fs::path folder = TestPaths::freshFolder("png-full");
  // The disk is mounted over the test's folder, so filling it touches no other files.
  FileFaults::SmallDisk disk(folder);
  if (!disk.mounted)
    GTEST_SKIP() << "a small disk needs the superuser";
  // The old picture is stored before the disk is filled; afterwards there would be no room for it.
  std::ofstream(folder / "old.png") << "old";
  FileFaults::fill(folder);
  // 270000 scattered bytes hardly compress. A plain picture would shrink to very little and might
  // still fit into the space left.
  const std::vector<std::uint8_t> noise = [] {
    std::vector<std::uint8_t> bytes(3u * 300 * 300);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      bytes[i] = static_cast<std::uint8_t>(i * 2654435761u >> 13);
    return bytes;
  }();
  EXPECT_EQ(reasonFor(folder / "old.png", 300, 300, noise),
            "cannot write " + (folder / "old.png").string() + ": No space left on device");
  EXPECT_EQ(FolderContents::bytesOf(folder / "old.png"), "old");
  // "filler" is the file that took up the space; a third name would be the writer's temporary
  // file.
  EXPECT_EQ(names(folder), (std::vector<std::string>{"filler", "old.png"}));
}
