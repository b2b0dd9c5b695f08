/*
 * Builds report output in two steps: small makers turn a value into a Field of name, kind and
 * finished text, and the writers join Fields into JSON or CSV. Only JSON looks at the kind: it
 * quotes a text, spells out null and copies the other kinds raw, so their text must already be
 * valid JSON. CSV quotes by content alone. storedText stands apart and prepares a padded text for
 * display.
 */
#include "rules/text_forms.h"
#include "console/glyphs/cp437.h"
#include "console/glyphs/utf8.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>

namespace rideo {

namespace TextForms {
Field number(const char* name, std::int64_t value) {
  return {name, Field::Kind::Number, std::to_string(value)};
}
Field maybeNumber(const char* name, std::optional<int> value) {
  return value ? number(name, *value) : Field{name, Field::Kind::Null, ""};
}
Field real(const char* name, double value) {
  // JSON has no number for infinity or NaN.
  if (!std::isfinite(value))
    return {name, Field::Kind::Null, ""};
  char shortest[32];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices and the
  // error code is not looked at.
  const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
  return {name, Field::Kind::Number, std::string(shortest, end)};
}
Field text(const char* name, std::string value) {
  return {name, Field::Kind::Text, std::move(value)};
}
Field maybeText(const char* name, const std::optional<std::string>& value) {
  return value ? text(name, *value) : Field{name, Field::Kind::Null, ""};
}
Field flag(const char* name, bool value) {
  return {name, Field::Kind::Flag, value ? "true" : "false"};
}
Field list(const char* name, std::span<const int> values) {
  std::string text = "[";
  for (std::size_t at = 0; at < values.size(); ++at)
    text += (at ? ", " : "") + std::to_string(values[at]);
  return {name, Field::Kind::List, text + "]"};
}

namespace {
// MM-DD-YYYY of the Gregorian calendar, as the program writes its dates.
bool calendarDate(std::string_view t) {
  if (t.size() != 10 || t[2] != '-' || t[5] != '-')
    return false;
  for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (t[i] < '0' || t[i] > '9')
      return false;
  auto digits = [&](std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i)
      value = value * 10 + (t[i] - '0');
    return value;
  };
  const int month = digits(0, 2), day = digits(3, 2), year = digits(6, 4);
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  constexpr int Lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested before it indexes Lengths; the short-circuit keeps month 0 or 13 from
  // reading outside the array.
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= Lengths[month - 1] + (month == 2 && leap ? 1 : 0);
}
} // namespace

Field date(const char* name, std::string_view stored) {
  if (stored.empty())
    return {name, Field::Kind::Null, ""};
  if (!calendarDate(stored))
    return text(name, std::string(stored));
  // Rearranged by position, 12-24-2026 to 2026-12-24, which relies on calendarDate having checked
  // length and dashes.
  std::string iso(stored.substr(6, 4));
  iso.append("-").append(stored.substr(0, 2)).append("-").append(stored.substr(3, 2));
  return text(name, iso);
}
Field maybeDate(const char* name, const std::optional<std::string>& stored) {
  return stored ? date(name, *stored) : Field{name, Field::Kind::Null, ""};
}

std::string jsonString(std::string_view value) {
  std::string out = "\"";
  for (const char32_t c : Utf8::decode(value)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      char escape[16];
      if (c > 0xFFFF) {
        // A code point past FFFF needs a surrogate pair. For 1F600 the remainder is F600; its
        // upper bits 3D and lower ten bits 200 give D83D and DE00.
        const char32_t v = c - 0x10000;
        std::snprintf(escape, sizeof escape, "\\u%04X\\u%04X", unsigned(0xD800 + (v >> 10)),
                      unsigned(0xDC00 + (v & 0x3FF)));
      } else {
        std::snprintf(escape, sizeof escape, "\\u%04X", unsigned(c));
      }
      out += escape;
    }
  }
  return out + "\"";
}

std::string csvCell(std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(value);
  std::string out = "\"";
  for (const char c : value)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string jsonObject(const Record& fields) {
  std::string out = "{";
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const Field& field = fields[f];
    out += (f ? ", " : "") + jsonString(field.name) + ": ";
    out += field.kind == Field::Kind::Text   ? jsonString(field.value)
           : field.kind == Field::Kind::Null ? std::string("null")
                                             : field.value;
  }
  return out + "}";
}

// The names are written without csvCell, so a column name must not hold a comma, a quote or a line
// break.
std::string csvHeader(const Record& header) {
  std::string out;
  for (std::size_t f = 0; f < header.size(); ++f) {
    out += f ? "," : "";
    out += header[f].name;
  }
  return out + "\n";
}

// Null and an empty text both come out as an empty cell, whereas JSON keeps them apart. A list of
// two or more numbers gets quoted because of its commas.
std::string csvRow(const Record& fields) {
  std::string out;
  for (std::size_t f = 0; f < fields.size(); ++f) {
    out += f ? "," : "";
    out += csvCell(fields[f].value);
  }
  return out + "\n";
}

std::string json(const std::vector<Record>& records) {
  if (records.empty())
    return "[]\n";
  std::string out = "[\n";
  // JSON allows no comma after the last element, so the last record gets only the line break.
  for (std::size_t i = 0; i < records.size(); ++i)
    out += "  " + jsonObject(records[i]) + (i + 1 < records.size() ? ",\n" : "\n");
  return out + "]\n";
}

std::string csv(const Record& header, const std::vector<Record>& records) {
  std::string out = csvHeader(header);
  for (const Record& fields : records)
    out += csvRow(fields);
  return out;
}

Shown storedText(std::string_view stored) {
  // Spaces and zero bytes are stripped in any mixture, but only from the end; a zero byte met in
  // the loop below therefore stands before some other character and keeps its place as a blank.
  while (!stored.empty() && (stored.back() == ' ' || stored.back() == '\0'))
    stored.remove_suffix(1);
  Shown shown;
  for (const char c : stored) {
    // Where char is signed, a byte above 127 is negative and would pass the test for control bytes
    // below.
    const auto code = static_cast<unsigned char>(c);
    if (code == 0) {
      shown.text += ' ';
    } else if (code < 0x20 || code == 0x7f) {
      shown.text += '?';
      shown.controlBytes = true;
    } else if (code < 0x80) {
      shown.text += c;
    } else {
      shown.text += Cp437::utf8(code);
    }
  }
  return shown;
}
} // namespace TextForms
} // namespace rideo
