#pragma once
#include "console/where.h"
#include <chrono>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace rideo {

// A file of fixed-length records numbered from 1, in the current directory.
namespace RecordFile {
// Creates an empty file when none exists. "File already open" while any file is open.
void open(std::string_view name, int recordLength, Where where = Where::current());
// Bytes past the end of the file read as zero.
std::vector<std::uint8_t> read(std::int32_t recordNumber, Where where = Where::current());
// `record` holds exactly the record length; writing past the end grows the file.
void write(std::int32_t recordNumber, std::span<const std::uint8_t> record,
           Where where = Where::current());
// An exclusive lock of the open file, given back at its close, so that another program's read,
// change and write of a record never falls between this one's. Waits at most `wait` while
// another holds it, then fails with "Permission denied" (the locked case). On a file system
// that keeps no locks, goes on without one.
void lock(std::chrono::milliseconds wait, Where where = Where::current());
// A written record is on the device before this returns. Nothing to do when none is open.
void close(Where where = Where::current());

bool isOpen();
// Closes without reporting failures, for the way out.
void closeQuietly() noexcept;
} // namespace RecordFile
} // namespace rideo
