#pragma once
#include <string>
#include <string_view>

namespace rideo {

// The date `days` after a MM-DD-YYYY text (before it for a negative count), as MM-DD-YYYY
// in the Gregorian calendar; empty when the text is not such a date.
std::string laterDate(std::string_view date, int days);
} // namespace rideo
