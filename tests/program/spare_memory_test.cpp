#include "program/spare_memory.h"
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

using namespace rideo;

// What is given back before a ride: the pages of code that are still the file's go, and come
// back when run again; a page a debugger wrote into stays as it was written.
namespace {
struct PageState {
  bool present = false;
  bool fromFile = false; // the file's page, not a private copy
};

std::uintptr_t pageSize() {
  return static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
}

PageState pageState(const void* address) {
  const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  std::uint64_t entry = 0;
  const auto at = reinterpret_cast<std::uintptr_t>(address) / pageSize() * sizeof entry;
  const bool read = pagemap >= 0 &&
                    ::pread(pagemap, &entry, sizeof entry, static_cast<off_t>(at)) == sizeof entry;
  if (pagemap >= 0)
    ::close(pagemap);
  EXPECT_TRUE(read) << "/proc/self/pagemap";
  return {(entry >> 63 & 1) != 0, (entry >> 61 & 1) != 0};
}

// zlib's checksum, a library function these tests run and nothing else calls.
const void* checksumCode() {
  return reinterpret_cast<const void*>(&::crc32);
}

unsigned long checksum() {
  const unsigned char text[] = "RIDEOMETRICS";
  return ::crc32(0, text, sizeof text - 1);
}

TEST(SpareMemory, CodeNotRunSinceGoesAndComesBackWhenRun) {
  Dl_info where{};
  ASSERT_NE(::dladdr(checksumCode(), &where), 0);
  ASSERT_NE(std::strstr(where.dli_fname, "libz"), nullptr) << where.dli_fname;
  const unsigned long before = checksum();
  ASSERT_TRUE(pageState(checksumCode()).present);
  ASSERT_TRUE(pageState(checksumCode()).fromFile);
  SpareMemory::giveBack();
  EXPECT_FALSE(pageState(checksumCode()).present);
  EXPECT_EQ(checksum(), before);
  EXPECT_TRUE(pageState(checksumCode()).present);
}

TEST(SpareMemory, APageADebuggerWroteIsKept) {
  const unsigned long before = checksum();
  // A debugger puts its breakpoints in through the process's memory file, which gives the
  // page a private copy; the same byte is written back here, so the code stays as it is.
  const int memory = ::open("/proc/self/mem", O_RDWR | O_CLOEXEC);
  ASSERT_GE(memory, 0);
  const auto at = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(checksumCode()));
  unsigned char byte = 0;
  ASSERT_EQ(::pread(memory, &byte, 1, at), 1);
  const bool written = ::pwrite(memory, &byte, 1, at) == 1;
  ::close(memory);
  if (!written)
    GTEST_SKIP() << "this kernel lets no process write its own code through /proc/self/mem";
  ASSERT_TRUE(pageState(checksumCode()).present);
  ASSERT_FALSE(pageState(checksumCode()).fromFile);
  SpareMemory::giveBack();
  EXPECT_TRUE(pageState(checksumCode()).present);
  EXPECT_FALSE(pageState(checksumCode()).fromFile);
  EXPECT_EQ(checksum(), before);
}
} // namespace
