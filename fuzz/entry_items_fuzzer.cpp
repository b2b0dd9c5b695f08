/*
 * Runs the entry readers on the same arbitrary bytes and aborts when a result contradicts itself
 * or claims more text than the entry holds.
 */
#include "console/entry_items.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace rideo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view entry(reinterpret_cast<const char*>(data), size);
  const auto text = EntryItems::textItem(entry);
  if (text && text->size() > entry.size())
    std::abort(); // an item is taken from the entry, never longer than it
  const EntryItems::IntegerItem number = EntryItems::integerItem(entry);
  if (number.status != EntryItems::NumberStatus::Ok && number.value != 0)
    std::abort();
  // The length must be zero exactly when no digits were found; either one without the other
  // aborts.
  const EntryItems::NumberPrefix prefix = EntryItems::readNumberPrefix(entry);
  if (prefix.length > entry.size() || (prefix.length == 0) == prefix.hasDigits)
    std::abort();
  // The result is not checked: the call only has to return for whatever value the prefix gave.
  if (prefix.hasDigits)
    EntryItems::toInteger16(prefix.value);
  return 0;
}
