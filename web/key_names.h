#pragma once
#include "console/backend/key.h"
#include <optional>
#include <string_view>

namespace rideo {

// A key as the page names it, the way a browser's KeyboardEvent.key does: "Enter",
// "Escape", "Backspace", "F2", or one character (UTF-8) that code page 437 has.
std::optional<Key> keyFromName(std::string_view name);
} // namespace rideo
