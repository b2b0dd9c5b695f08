#include "console/number_items.h"
#include "console/entry_items.h"
#include <string>

namespace rideo {

namespace NumberItems {
namespace {
std::size_t skipSpaces(std::string_view bytes, std::size_t at) {
  while (at < bytes.size() && bytes[at] == ' ') {
    ++at;
  }
  return at;
}
} // namespace

Scan readInteger(std::string_view bytes, std::size_t position) {
  if (position >= bytes.size()) {
    return {ScanStatus::PastEnd, 0, position};
  }
  std::size_t at = skipSpaces(bytes, position);
  // Line feeds belong to the item but read as blanks, so they are left out of it; a
  // carriage return right after one does not end the item.
  std::string item;
  bool afterLineFeed = false;
  for (; at < bytes.size(); ++at) {
    char c = bytes[at];
    if (c == ' ' || c == ',' || (c == '\r' && !afterLineFeed)) {
      break;
    }
    afterLineFeed = c == '\n';
    if (c != '\n' && c != '\r') {
      item += c;
    }
  }
  at = skipSpaces(bytes, at);
  if (at < bytes.size() && bytes[at] == ',') {
    ++at;
  } else if (at < bytes.size() && bytes[at] == '\r') {
    ++at;
    if (at < bytes.size() && bytes[at] == '\n') {
      ++at;
    }
  }
  EntryItems::NumberPrefix number = EntryItems::readNumberPrefix(item);
  if (!number.hasDigits) {
    return {ScanStatus::Ok, 0, at};
  }
  auto value = EntryItems::toInteger16(number.value);
  if (!value) {
    return {ScanStatus::Overflow, 0, at};
  }
  return {ScanStatus::Ok, *value, at};
}
} // namespace NumberItems
} // namespace rideo
