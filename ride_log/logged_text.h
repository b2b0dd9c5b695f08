#pragma once
#include <string>
#include <string_view>

namespace rideo {

// Texts on their way out of the log to a terminal.
namespace LoggedText {
// A text of the log (written by anyone) with nothing a terminal acts on: every byte that
// begins no valid UTF-8 character, every control character and every bidirectional control
// (an embedding, override or isolate, its end, and the marks: U+202A to U+202E, U+2066 to
// U+2069, U+200E, U+200F, U+061C, which turn the text around them) as '?'.
std::string safe(std::string_view text);
// The same but for the bidirectional controls, which stay: for a form that writes every
// character outside ASCII as an escape, so that none of them reaches a terminal as it is.
std::string withoutControls(std::string_view text);
} // namespace LoggedText
} // namespace rideo
