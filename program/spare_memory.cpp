#include "program/spare_memory.h"
#include <cstdint>
#include <link.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace rideo {

namespace {
struct Range {
  std::uintptr_t start, end;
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

// The first segment of an object, read-only and from the file's start, holds its headers,
// symbol and string tables, hash table and relocations; its code, constants and the tables
// exceptions unwind through are in the segments after it.
int noteTables(dl_phdr_info* info, std::size_t, void* ranges) {
  if (hasTextRelocations(*info))
    return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type == PT_LOAD && segment.p_offset == 0 && segment.p_flags == PF_R)
      static_cast<std::vector<Range>*>(ranges)->push_back(
          {info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz});
  }
  return 0;
}
} // namespace

namespace SpareMemory {
void giveBack() {
  ::malloc_trim(0);
  // All are noted first: the program headers read on the way sit in those very pages.
  std::vector<Range> ranges;
  ranges.reserve(32);
  ::dl_iterate_phdr(&noteTables, &ranges);
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  for (const Range& range : ranges) {
    const std::uintptr_t start = range.start & ~(page - 1);
    const std::uintptr_t end = (range.end + page - 1) & ~(page - 1);
    // The segment is never written, so its pages are the file's: read again, they come back
    // the same from the page cache.
    ::madvise(reinterpret_cast<void*>(start), end - start, MADV_DONTNEED);
  }
}
} // namespace SpareMemory
} // namespace rideo
