/*
 * Copies a text byte by byte, escaping what is not printable ASCII; the backslash is escaped too,
 * so that each backslash in the result begins an escape.
 */
#include "rules/printable_text.h"
#include <cstdio>

namespace rideo {

std::string printableText(std::string_view text) {
  std::string shown;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code >= 0x20 && code < 0x7f && c != '\\') {
      shown += c;
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", code);
      shown += escape;
    }
  }
  return shown;
}
} // namespace rideo
