#pragma once
#include "console/where.h"
#include <string>
#include <string_view>

namespace rideo {

// The one place where operating-system errors become the program's messages.
namespace OsErrors {
// The message for a system call on `path` that failed with `error` (an errno value).
std::string messageFor(int error, std::string_view path);
// fail() with that message.
[[noreturn]] void fail(int error, std::string_view path, Where where);
} // namespace OsErrors
} // namespace rideo
