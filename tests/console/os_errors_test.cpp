/*
 * Checks how OsErrors::messageFor turns an errno value and a path into a message. The codes in the
 * table are tried with one fixed name. ENOENT depends on the path as well, so its tests build real
 * folders and ask about names inside present, absent and removed ones.
 */
#include "console/os_errors.h"
#include "tests/support/test_paths.h"
#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

using namespace rideo;

namespace {
struct ErrorCase {
  int error;
  const char* message;
};
TEST(OsErrorsTest, Messages) {
  // EAGAIN and EWOULDBLOCK are the same number on Linux, so their rows must agree. ENOMEDIUM is
  // not a POSIX code, hence its guard.
  const ErrorCase cases[] = {
      {ENOTDIR, "Path not found"},
      {EMFILE, "Too many files"},
      {ENFILE, "Too many files"},
      {EAGAIN, "Permission denied"},
      {EWOULDBLOCK, "Permission denied"},
      {ETXTBSY, "Permission denied"},
      {EBUSY, "Permission denied"},
      {EACCES, "Path/File access error"},
      {EPERM, "Path/File access error"},
      {EROFS, "Path/File access error"},
      {EISDIR, "Path/File access error"},
      {ELOOP, "Path/File access error"},
      {ENAMETOOLONG, "Path/File access error"},
      {ENOSPC, "Disk full"},
      {EDQUOT, "Disk full"},
      {EFBIG, "Disk full"},
      {EIO, "Disk-media error"},
      {ENXIO, "Disk not ready"},
      {ENODEV, "Disk not ready"},
#ifdef ENOMEDIUM
      {ENOMEDIUM, "Disk not ready"},
#endif
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OsErrors::messageFor(c.error, "spinlog.dat"), c.message) << "errno " << c.error;
  }
}

TEST(OsErrorsTest, MissingNameDependsOnItsFolder) {
  auto folder = TestPaths::freshFolder("os-errors");
  TestPaths::InFolder inside(folder);
  std::filesystem::create_directory("present");
  // The file is missing in all four calls; what decides the message is whether the folder part
  // exists.
  EXPECT_EQ(OsErrors::messageFor(ENOENT, "spinloge.pic"), "File not found");
  EXPECT_EQ(OsErrors::messageFor(ENOENT, "present/spinloge.pic"), "File not found");
  EXPECT_EQ(OsErrors::messageFor(ENOENT, "absent/spinloge.pic"), "Path not found");
  EXPECT_EQ(OsErrors::messageFor(ENOENT, (folder / "absent" / "x").string()), "Path not found");
}

TEST(OsErrorsTest, MissingNameInAFolderRemovedWhileInItIsPathNotFound) {
  auto folder = TestPaths::freshFolder("os-errors-removed");
  std::filesystem::create_directory(folder / "gone");
  {
    // The working folder is deleted from under the process, so even a name without a folder part
    // has no place to be. The block ends before the clean-up so that `inside` is destroyed before
    // the outer folder goes.
    TestPaths::InFolder inside(folder / "gone");
    std::filesystem::remove(folder / "gone");
    EXPECT_EQ(OsErrors::messageFor(ENOENT, "spinlog.dat"), "Path not found");
    EXPECT_EQ(OsErrors::messageFor(ENOENT, "./spinlog.dat"), "Path not found");
  }
  std::filesystem::remove_all(folder);
}
} // namespace
