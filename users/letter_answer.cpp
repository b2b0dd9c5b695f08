/*
 * Refuses any answer not exactly one character long, then raises a to z, so 'y' is looked up as
 * 'Y'.
 */
#include "users/letter_answer.h"

namespace rideo {

std::optional<char> letterAnswer(std::string_view answer, std::string_view letters) {
  if (answer.size() != 1)
    return std::nullopt;
  char letter = answer[0];
  if (letter >= 'a' && letter <= 'z')
    letter = static_cast<char>(letter - 'a' + 'A');
  if (letters.find(letter) == std::string_view::npos)
    return std::nullopt;
  return letter;
}
} // namespace rideo
