#pragma once
#include <optional>
#include <string_view>

namespace rideo {

// A typed answer to a question of letters: the letter, in upper case, when the whole answer
// is one of `letters` (upper-case ASCII) in either case; nothing for any other answer.
std::optional<char> letterAnswer(std::string_view answer, std::string_view letters);
} // namespace rideo
