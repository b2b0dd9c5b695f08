#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Splitting an entered line into its item.
namespace EntryItems {
// The text item; nothing when the entry is not acceptable.
std::optional<std::string> textItem(std::string_view entry);

enum class NumberStatus { Ok, Unacceptable, Overflow };
struct IntegerItem {
  NumberStatus status = NumberStatus::Ok;
  std::int16_t value = 0;
};
// The integer item of a line entry: only spaces may follow the number.
IntegerItem integerItem(std::string_view entry);

// The number at the start of `text` (after leading spaces, tabs and line feeds): sign,
// digits, fraction, exponent (E or D), and &H, &O or & with octal digits, which are 16-bit
// words (&HFFFF is -1, &H10000 is too large). Text after the number is left for the caller.
struct NumberPrefix {
  bool hasDigits = false;
  double value = 0;       // before rounding; far out of the 16-bit range it is only "too large"
  std::size_t length = 0; // characters taken, leading blanks included; 0 without digits
};
NumberPrefix readNumberPrefix(std::string_view text);
// Rounds to the nearest integer, halves to even; nothing when outside -32768 to 32767.
std::optional<std::int16_t> toInteger16(double value);
} // namespace EntryItems
} // namespace rideo
