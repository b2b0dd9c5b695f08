#include "console/number_items.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace rideo;

// Reads item after item to the end, as a picture load would, checking that every scan
// moves forward and stays within the bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::size_t position = 0;
  for (;;) {
    const NumberItems::Scan scan = NumberItems::readInteger(bytes, position);
    if (scan.status == NumberItems::ScanStatus::PastEnd) {
      if (position < size)
        std::abort(); // the end came before the last byte was read
      break;
    }
    if (scan.next <= position || scan.next > size)
      std::abort();
    if (scan.status == NumberItems::ScanStatus::Overflow && scan.value != 0)
      std::abort();
    position = scan.next;
  }
  return 0;
}
