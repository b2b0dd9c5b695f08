#pragma once
#include <string>
#include <string_view>

// Texts on their way out of the log to a terminal.
namespace LoggedText {
// A text of the log (written by anyone) with nothing a terminal acts on: every byte that
// begins no valid UTF-8 character, and every control character, as '?'.
std::string safe(std::string_view text);
} // namespace LoggedText
