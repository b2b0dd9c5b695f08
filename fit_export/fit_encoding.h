#pragma once
#include "fit_export/fit_message.h"
#include <cstdint>
#include <vector>

namespace rideo {

// Writes the data records of a FIT file: each message as a normal-header data record,
// preceded by a definition record when its layout (global number and field list) has no
// local message type yet. Layouts keep their local type while there are at most 16.
struct FitRecordWriter {
  std::vector<std::uint8_t> bytes;
  struct Layout {
    std::uint16_t global = 0;
    std::vector<std::uint8_t> fieldDefinitions;
  };
  std::vector<Layout> localTypes;
  std::size_t nextReplaced = 0;
};

namespace FitEncoding {
void append(FitRecordWriter& writer, const FitMessage& message);
// The whole file: the 14-byte header with its CRC, the records, the file's CRC.
std::vector<std::uint8_t> file(const std::vector<FitMessage>& messages);
} // namespace FitEncoding
} // namespace rideo
