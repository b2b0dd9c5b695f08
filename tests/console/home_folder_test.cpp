/*
 * Checks where the program's data folder is placed and how it is prepared, using scratch folders
 * on the real file system. The location is worked out from two environment values, passed in as
 * plain strings. Entering the folder then creates what is missing, copies in a picture from the
 * first source that exists, and changes the current directory. Success is an empty optional, and
 * failure is one line of text.
 */
#include "console/home_folder.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rideo;

namespace {
namespace fs = std::filesystem;

std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& text) {
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // next step reads it.
  std::ofstream(path, std::ios::binary) << text;
}

unsigned modeOf(const fs::path& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  // The mask drops the file type and keeps the permission bits, so the result compares directly
  // with 0700.
  return status.st_mode & 07777;
}

// A scratch folder, the current directory restored and the folder removed afterwards.
struct Scratch {
  explicit Scratch(const std::string& name) : root(TestPaths::freshFolder(name)), inside(root) {}
  ~Scratch() { fs::remove_all(root); }
  // Must stay declared before inside, which is built from it: members are initialised in the order
  // of their declaration.
  fs::path root;
  TestPaths::InFolder inside;
};

TEST(HomeFolder, FollowsTheXdgDataHomeRule) {
  // A null pointer stands for an unset variable. An unusable XDG value falls back to the home
  // folder, and when that is not absolute either the answer is empty.
  const struct {
    const char* xdg;
    const char* home;
    const char* expected;
  } cases[] = {
      {"/data", "/home/ann", "/data/rideometrics"},
      {nullptr, "/home/ann", "/home/ann/.local/share/rideometrics"},
      {"", "/home/ann", "/home/ann/.local/share/rideometrics"},
      {"data", "/home/ann", "/home/ann/.local/share/rideometrics"}, // not absolute: ignored
      {"data", nullptr, ""},
      {nullptr, "home/ann", ""},
      {nullptr, "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HomeFolder::locate(c.xdg, c.home), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

TEST(HomeFolder, LooksForThePictureInTheInstalledTreeThenBesideTheProgram) {
  // The "share" path is expected with its ".." still in it, not shortened to /usr/share.
  EXPECT_EQ(HomeFolder::pictureSources("/usr/bin/rideometrics", "spinloge.pic"),
            (std::vector<std::string>{"/usr/bin/../share/rideometrics/spinloge.pic",
                                      "/usr/bin/spinloge.pic"}));
  EXPECT_TRUE(HomeFolder::pictureSources("", "spinloge.pic").empty());
}

TEST(HomeFolder, MakesTheMissingFoldersPrivateSeedsThePictureAndEntersIt) {
  Scratch scratch("home-new");
  writeFile(scratch.root / "installed.pic", "1, 2, 3\n");
  const fs::path folder = scratch.root / "data" / "deep" / "rideometrics";
  // With this mask an ordinary mkdir would give 0755, so 0700 below shows that the folders are
  // made private on purpose. The old mask is put back before the assertions, since a failing
  // ASSERT leaves the test at once.
  const mode_t mask = ::umask(022);
  const std::optional<std::string> error = HomeFolder::enter(
      folder.string(), "spinloge.pic",
      {(scratch.root / "absent.pic").string(), (scratch.root / "installed.pic").string()});
  ::umask(mask);
  ASSERT_EQ(error, std::nullopt);
  EXPECT_EQ(fs::current_path(), folder);
  for (const fs::path& made : {scratch.root / "data", scratch.root / "data" / "deep", folder})
    EXPECT_EQ(modeOf(made), 0700u) << made;
  EXPECT_EQ(contentsOf(folder / "spinloge.pic"), "1, 2, 3\n");
}

TEST(HomeFolder, LeavesWhatIsThereAsItIs) {
  Scratch scratch("home-kept");
  writeFile(scratch.root / "installed.pic", "new");
  const fs::path folder = scratch.root / "rideometrics";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0755);
  writeFile(folder / "spinloge.pic", "mine");
  ASSERT_EQ(HomeFolder::enter(folder.string(), "spinloge.pic",
                              {(scratch.root / "installed.pic").string()}),
            std::nullopt);
  EXPECT_EQ(contentsOf(folder / "spinloge.pic"), "mine");
  EXPECT_EQ(modeOf(folder), 0755u);

  // A link where the picture goes is not followed and not replaced.
  fs::remove(folder / "spinloge.pic");
  // The link's target does not exist, so a plain existence check would report the picture as
  // missing, and writing through the link would create elsewhere.pic. Both checks below guard
  // against that.
  fs::create_symlink(scratch.root / "elsewhere.pic", folder / "spinloge.pic");
  ASSERT_EQ(HomeFolder::enter(folder.string(), "spinloge.pic",
                              {(scratch.root / "installed.pic").string()}),
            std::nullopt);
  EXPECT_TRUE(fs::is_symlink(folder / "spinloge.pic"));
  EXPECT_FALSE(fs::exists(scratch.root / "elsewhere.pic"));
}

TEST(HomeFolder, WithoutAnInstalledPictureTheFolderIsStillMade) {
  Scratch scratch("home-bare");
  const fs::path folder = scratch.root / "rideometrics";
  ASSERT_EQ(
      HomeFolder::enter(folder.string(), "spinloge.pic", {(scratch.root / "absent.pic").string()}),
      std::nullopt);
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_FALSE(fs::exists(folder / "spinloge.pic"));
}

TEST(HomeFolder, AFolderThatCannotBeMadeIsOneLineAndNoMove) {
  Scratch scratch("home-blocked");
  // A regular file in the parent's place makes creation fail even for a user whom permissions
  // would not stop.
  writeFile(scratch.root / "file", "");
  const fs::path before = fs::current_path();
  const fs::path folder = scratch.root / "file" / "rideometrics";
  EXPECT_EQ(HomeFolder::enter(folder.string(), "spinloge.pic", {}),
            "cannot make the folder '" + folder.string() + "': Not a directory");
  EXPECT_EQ(fs::current_path(), before);
}
} // namespace
