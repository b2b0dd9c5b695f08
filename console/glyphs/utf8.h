#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// UTF-8 as the Unicode standard has it: no overlong forms, no surrogates, nothing past
// U+10FFFF.
namespace Utf8 {
enum class Status { Valid, Invalid, Incomplete };

struct Decoded {
  Status status = Status::Incomplete;
  char32_t character = 0; // when valid
  std::size_t length = 0; // bytes used: the character's, 1 for an invalid lead, 0 when cut off
};

// The character at the start of `bytes`. Incomplete: the bytes so far begin a character
// that more bytes could finish.
Decoded first(std::string_view bytes);
// The characters of a text; bytes that begin no valid character are skipped.
std::vector<char32_t> decode(std::string_view bytes);
void append(std::string& out, char32_t character);
std::string encode(char32_t character);
} // namespace Utf8
} // namespace rideo
