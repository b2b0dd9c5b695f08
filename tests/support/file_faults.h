#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <linux/capability.h>
#include <string>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

// Faults of the file system made real for a test: a folder the test may not write, a disk
// that is full.
namespace FileFaults {
// The superuser writes where the permissions say no: while this lives, the calling thread
// (and the threads it starts) does without that power, as an ordinary user would.
struct AsOrdinaryUser {
  AsOrdinaryUser() {
    header.version = _LINUX_CAPABILITY_VERSION_3;
    ::syscall(SYS_capget, &header, saved);
    __user_cap_data_struct lowered[2] = {saved[0], saved[1]};
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
      lowered[cap / 32].effective &= ~(1u << (cap % 32));
    ::syscall(SYS_capset, &header, lowered);
  }
  ~AsOrdinaryUser() { ::syscall(SYS_capset, &header, saved); }
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;
  __user_cap_header_struct header{};
  __user_cap_data_struct saved[2]{};
};

// A small file system of its own at `folder`. Only the superuser may mount one: `mounted`
// says whether it is.
struct SmallDisk {
  explicit SmallDisk(const std::filesystem::path& folder) : folder(folder) {
    mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=512k") == 0;
  }
  ~SmallDisk() {
    if (mounted)
      ::umount2(folder.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  std::filesystem::path folder;
  bool mounted = false;
};

// Takes every free block of the file system that holds `folder`.
inline void fill(const std::filesystem::path& folder) {
  std::ofstream filler(folder / "filler", std::ios::binary);
  const std::string block(4096, 'x');
  while (filler.write(block.data(), static_cast<std::streamsize>(block.size())))
    ;
}
} // namespace FileFaults
