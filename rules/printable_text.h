#pragma once
#include <string>
#include <string_view>

namespace rideo {

// A text from outside as it may be shown on a terminal: printable ASCII as it is, every other
// byte as \xHH.
std::string printableText(std::string_view text);
} // namespace rideo
