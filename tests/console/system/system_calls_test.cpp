/*
 * Checks the system helpers against real descriptors and the running process: writeAll through a
 * pipe and on two failing targets, and the path of the executable.
 */
#include "console/system/executable_path.h"
#include "console/system/write_all.h"
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

using namespace rideo;

namespace {
TEST(System, WriteAllWritesEveryByteThroughAPipe) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  const std::string text(3000, 'x');
  // Nobody reads yet, so the text must fit in the pipe's buffer or this call would block.
  EXPECT_TRUE(System::writeAll(ends[1], text.data(), text.size()));
  ::close(ends[1]);
  std::string read;
  char buffer[512];
  // The loop ends when read returns 0, which needs the write end closed first.
  for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
    read.append(buffer, static_cast<std::size_t>(n));
  ::close(ends[0]);
  EXPECT_EQ(read, text);
}

TEST(System, WriteAllSaysWhyItCannot) {
  // Linux fails every write to this device with ENOSPC.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  errno = 0;
  EXPECT_FALSE(System::writeAll(full, "abc", 3));
  EXPECT_EQ(errno, ENOSPC);
  ::close(full);
  EXPECT_FALSE(System::writeAll(-1, "abc", 3));
  EXPECT_EQ(errno, EBADF);
}

TEST(System, TheExecutableIsThisTestProgram) {
  const std::string path = System::executablePath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_EQ(path.substr(path.rfind('/') + 1), "console_tests");
}
} // namespace
