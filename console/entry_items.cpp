/*
 * Reads one item, text or a 16-bit integer, out of an entered line. integerItem lets
 * readNumberPrefix take the number, checks what follows it and rounds through toInteger16;
 * textItem works without them. A number stays a double until that last step, where a value too
 * large for 16 bits is recognised. The functions share no state and report bad input in their
 * results.
 */
#include "console/entry_items.h"
#include <algorithm>
#include <charconv>
#include <cmath>

namespace rideo {

namespace EntryItems {
namespace {
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::size_t skipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && isBlank(text[at])) {
    ++at;
  }
  return at;
}

bool onlySpacesFrom(std::string_view text, std::size_t at) {
  return text.find_first_not_of(' ', at) == std::string_view::npos;
}

int digitValue(char c) {
  if (isDigit(c)) {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  // Larger than either radix, so any other character ends the number.
  return 99;
}

// Past 16 bits the exact value no longer matters: it overflows either way.
constexpr long RadixCap = 0x10000;
// Keeps a long exponent from overflowing while its digits are read.
constexpr long ExponentCap = 100000;

// &H, &O or & followed by octal digits, taken as a 16-bit word: &HFFFF is -1.
NumberPrefix readRadixNumber(std::string_view text, std::size_t at, bool negative) {
  int radix = 8;
  ++at;
  if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
    radix = 16;
    ++at;
  } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
    ++at;
  }
  NumberPrefix number;
  long word = 0;
  while (at < text.size() && digitValue(text[at]) < radix) {
    // Once reached, the cap holds, so further digits cannot bring the word back into range.
    word = std::min(word * radix + digitValue(text[at]), RadixCap);
    number.hasDigits = true;
    ++at;
  }
  if (!number.hasDigits) {
    return {};
  }
  // Words from &H8000 up are negative: &HFFFF gives 65535 - 65536 = -1. The typed sign is applied
  // afterwards, so -&H8000 becomes 32768, which toInteger16 refuses.
  long signedWord = word > 0x7FFF && word <= 0xFFFF ? word - 0x10000 : word;
  number.value = static_cast<double>(negative ? -signedWord : signedWord);
  number.length = at;
  return number;
}

// The value of significant digits times ten to `power`, without trusting a huge or
// tiny power to the conversion.
double decimalValue(std::string_view digits, long power) {
  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string_view::npos) {
    return 0;
  }
  digits.remove_prefix(first);
  // The power of ten of the first significant digit: 0.0005 arrives as 00005 with power -4, so
  // order is -4 and the result 0. Values from 1e10 up are out of range whatever their digits, and
  // those below 0.001 round to 0.
  long order = static_cast<long>(digits.size()) - 1 + power;
  if (order > 9) {
    return 1e10;
  }
  if (order < -3) {
    return 0;
  }
  std::string text = std::string(digits) + "e" + std::to_string(power);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}
} // namespace

std::optional<std::string> textItem(std::string_view entry) {
  std::size_t at = skipBlanks(entry, 0);
  if (at < entry.size() && entry[at] == '"') {
    std::size_t closing = entry.find('"', at + 1);
    // Commas are ordinary characters inside quotes. Without a closing quote the rest of the line
    // is the item, trailing spaces included.
    if (closing == std::string_view::npos) {
      return std::string(entry.substr(at + 1));
    }
    if (!onlySpacesFrom(entry, closing + 1)) {
      return std::nullopt;
    }
    return std::string(entry.substr(at + 1, closing - at - 1));
  }
  // The item ends at a comma, and a comma is more than spaces after it.
  if (entry.find(',', at) != std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view item = entry.substr(at);
  while (!item.empty() && item.back() == ' ') {
    item.remove_suffix(1);
  }
  return std::string(item);
}

NumberPrefix readNumberPrefix(std::string_view text) {
  std::size_t at = skipBlanks(text, 0);
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at < text.size() && text[at] == '&') {
    return readRadixNumber(text, at, negative);
  }
  // The point is not stored; each digit after it lowers the power. 12.5E2 gives digits 125 and
  // power -1 + 2 = 1, hence 1250.
  std::string digits;
  long power = 0;
  while (at < text.size() && isDigit(text[at])) {
    digits += text[at++];
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) {
      digits += text[at++];
      --power;
    }
  }
  if (digits.empty()) {
    return {};
  }
  if (at < text.size() && std::string_view("EeDd").find(text[at]) != std::string_view::npos) {
    ++at;
    bool negativePower = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
      negativePower = text[at] == '-';
      ++at;
    }
    // An exponent letter without digits is still taken: 1E has the value 1 and the length 2.
    long exponent = 0;
    while (at < text.size() && isDigit(text[at])) {
      exponent = std::min(exponent * 10 + (text[at++] - '0'), ExponentCap);
    }
    power += negativePower ? -exponent : exponent;
  }
  double magnitude = decimalValue(digits, power);
  return {true, negative ? -magnitude : magnitude, at};
}

std::optional<std::int16_t> toInteger16(double value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  double whole = std::floor(value);
  double fraction = value - whole;
  // floor goes down for negative values too, so the fraction is never negative: 2.5 stays 2, 3.5
  // becomes 4, and -2.5 goes from -3 to -2. The range is tested after rounding, so 32767.5 is
  // refused.
  if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2) != 0)) {
    whole += 1;
  }
  if (whole < -32768 || whole > 32767) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(whole);
}

IntegerItem integerItem(std::string_view entry) {
  NumberPrefix number = readNumberPrefix(entry);
  if (!number.hasDigits) {
    // An empty or blank entry counts as 0.
    bool blank = skipBlanks(entry, 0) == entry.size();
    return {blank ? NumberStatus::Ok : NumberStatus::Unacceptable, 0};
  }
  // Tested before the range, so 99999x is unacceptable and not an overflow.
  if (!onlySpacesFrom(entry, number.length)) {
    return {NumberStatus::Unacceptable, 0};
  }
  std::optional<std::int16_t> value = toInteger16(number.value);
  if (!value) {
    return {NumberStatus::Overflow, 0};
  }
  return {NumberStatus::Ok, *value};
}
} // namespace EntryItems
} // namespace rideo
