#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rideo {

// The records of a file as they are, for reading them without the program's own
// record-file rules: nothing is created, written, locked or synced.
struct StoredRecords {
  std::vector<std::vector<std::uint8_t>> records; // a short last record is padded with zeros
  std::string error; // one line on why the file could not be read; empty when it was
};

namespace RecordSnapshot {
// At most `maxRecords` records of `recordLength` bytes. A missing file has no records.
StoredRecords read(const std::string& path, int recordLength, int maxRecords);
} // namespace RecordSnapshot
} // namespace rideo
