#include "program/spare_memory.h"
#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <link.h>
#include <malloc.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace rideo {

namespace {
struct Range {
  std::uintptr_t start, end;
  bool tables; // the first segment, which only the loader reads
};

// The loader writes into the read-only segments of an object with text relocations: those
// pages are no longer the file's.
bool hasTextRelocations(const dl_phdr_info& info) {
  for (int i = 0; i < info.dlpi_phnum; ++i) {
    if (info.dlpi_phdr[i].p_type != PT_DYNAMIC)
      continue;
    const auto* entry =
        reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + info.dlpi_phdr[i].p_vaddr);
    for (; entry->d_tag != DT_NULL; ++entry)
      if (entry->d_tag == DT_TEXTREL ||
          (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
        return true;
  }
  return false;
}

// The segments of an object that are never written: its headers, symbol, string and hash
// tables and relocations, which only the loader reads; its code; its constants and the
// tables exceptions unwind through. What is written once at the start (the GOT and the
// other relocated data) is in its writable segment, even where it is made read-only after.
int noteUnwritten(dl_phdr_info* info, std::size_t, void* ranges) {
  // The kernel's own page of code for the clock is not a file's.
  if (info->dlpi_addr == ::getauxval(AT_SYSINFO_EHDR) || hasTextRelocations(*info))
    return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && !(segment.p_flags & PF_W))
      static_cast<std::vector<Range>*>(ranges)->push_back(
          {info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz,
           segment.p_offset == 0 && segment.p_flags == PF_R});
  }
  return 0;
}

// Whether every resident page of the range is still the file's. A debugger's breakpoint or
// a probe is written into a private copy of its page, which giving back would undo.
bool allFromFile(int pagemap, Range range, std::uintptr_t page) {
  constexpr std::uint64_t Present = 1ull << 63, FileOrShared = 1ull << 61;
  std::uint64_t entries[512];
  for (std::uintptr_t at = range.start; at < range.end;) {
    const std::size_t count = std::min<std::size_t>(512, (range.end - at) / page);
    const auto bytes = static_cast<ssize_t>(count * sizeof entries[0]);
    if (::pread(pagemap, entries, static_cast<std::size_t>(bytes),
                static_cast<off_t>(at / page * sizeof entries[0])) != bytes)
      return false;
    for (std::size_t i = 0; i < count; ++i)
      if ((entries[i] & Present) && !(entries[i] & FileOrShared))
        return false;
    at += count * page;
  }
  return true;
}
} // namespace

namespace SpareMemory {
void giveBack() {
  ::malloc_trim(0);
  // All are noted first: the program headers read on the way sit in those very pages.
  std::vector<Range> ranges;
  ranges.reserve(128);
  ::dl_iterate_phdr(&noteUnwritten, &ranges);
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  // Without the page map, only the tables go: no breakpoint is ever put there.
  const int pagemap = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC);
  for (const Range& range : ranges) {
    const Range whole{range.start & ~(page - 1), (range.end + page - 1) & ~(page - 1),
                      range.tables};
    // Never written, the pages are the file's: what the ride runs comes back from the page
    // cache on its first use, and what only the start ran stays out.
    if (pagemap >= 0 ? allFromFile(pagemap, whole, page) : whole.tables)
      ::madvise(reinterpret_cast<void*>(whole.start), whole.end - whole.start, MADV_DONTNEED);
  }
  if (pagemap >= 0)
    ::close(pagemap);
}
} // namespace SpareMemory
} // namespace rideo
