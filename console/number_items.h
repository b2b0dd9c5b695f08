#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rideo {

// The items of a number file, read from its bytes.
namespace NumberItems {
enum class ScanStatus { Ok, PastEnd, Overflow };
struct Scan {
  ScanStatus status = ScanStatus::Ok;
  std::int16_t value = 0;
  std::size_t next = 0; // where the following item starts
};
// The integer item that starts at `position`.
Scan readInteger(std::string_view bytes, std::size_t position);
} // namespace NumberItems
} // namespace rideo
