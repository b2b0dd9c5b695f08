#pragma once
#include "console/where.h"
#include <string>

namespace rideo {

// At most one file is open at a time, of either kind.
namespace Files {
bool anyOpen();
// Closes whatever file is open; the fatal report and the normal end call it.
void closeAll() noexcept;
// Checks that a just-opened descriptor is a regular file (not a folder, pipe or device);
// on failure closes it and ends the program with the matching message.
void requireRegularFile(int descriptor, const std::string& path, Where where);
} // namespace Files
} // namespace rideo
