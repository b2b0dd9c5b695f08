#pragma once
#include <string_view>

namespace rideo {

// The maker's box, the product name and the version line, then a three-second pause
// that a key ends (the key stays waiting).
void showTitleScreen(std::string_view productName, std::string_view versionLine);
} // namespace rideo
