#pragma once
#include <string>
#include <string_view>

namespace rideo {

// The text with enough spaces in front to stand in the middle of `width` columns;
// an odd column left over goes to the right.
std::string centred(std::string_view text, float width);
} // namespace rideo
