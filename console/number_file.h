#pragma once
#include "console/where.h"
#include <cstdint>
#include <string_view>

namespace rideo {

// A text file of numbers, read from the start item by item.
namespace NumberFile {
// The file must exist. "File already open" while any file is open.
void open(std::string_view name, Where where = Where::current());
std::int16_t readInteger(Where where = Where::current());
void close(Where where = Where::current());

bool isOpen();
void closeQuietly() noexcept;
} // namespace NumberFile
} // namespace rideo
