#pragma once
#include <string>
#include <string_view>

// Texts on their way into the log and out of it to a terminal.
namespace LoggedText {
// A profile's stored name as the log keeps it, as the rider report shows it: without its
// padding, a zero byte as a blank, another control byte as '?', the PC's characters above
// 127 as their Unicode equivalents.
std::string riderName(std::string_view stored);
// A text of the log (written by anyone) with nothing a terminal acts on: every byte that
// begins no valid UTF-8 character, and every control character, as '?'.
std::string safe(std::string_view text);
} // namespace LoggedText
