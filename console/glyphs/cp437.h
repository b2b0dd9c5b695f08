#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Code page 437 as Unicode: codes 1 to 31 and 127 as their PC glyphs, 0 as a blank.
namespace Cp437 {
std::optional<std::uint8_t> fromUnicode(char32_t c);
// UTF-8 of one code's glyph; never a control character.
std::string_view utf8(std::uint8_t code);
// UTF-8 of a whole text of codes.
std::string toUtf8(std::string_view codes);
} // namespace Cp437
} // namespace rideo
