#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// The forms in which the reports hand stored texts to other programs and to a terminal.
namespace TextForms {
// One value of the machine forms, under its column's name: numbers and yes or no as they
// are written, texts quoted as each form wants, nothing as null or an empty cell.
struct Field {
  enum class Kind { Number, Text, Flag, Null, List };
  const char* name;
  Kind kind;
  std::string value;
};
using Record = std::vector<Field>;

Field number(const char* name, std::int64_t value);
Field maybeNumber(const char* name, std::optional<int> value);
// The shortest text that reads back as the same number; null for one that is not finite.
Field real(const char* name, double value);
Field text(const char* name, std::string value);
Field maybeText(const char* name, const std::optional<std::string>& value);
Field flag(const char* name, bool value);
// Whole numbers as a JSON array: [1, 2, 3].
Field list(const char* name, std::span<const int> values);
// A stored MM-DD-YYYY date in the machine forms' ISO 8601 (YYYY-MM-DD); null where blank,
// and a text that is no calendar date as it is stored.
Field date(const char* name, std::string_view stored);
Field maybeDate(const char* name, const std::optional<std::string>& stored);

// A JSON string in ASCII only: everything else as \u escapes.
std::string jsonString(std::string_view value);
// A CSV cell, quoted only when it must be, quotes doubled (RFC 4180).
std::string csvCell(std::string_view value);

// The records as a JSON array of objects, one a line.
std::string json(const std::vector<Record>& records);
// The records as CSV under the header's names.
std::string csv(const Record& header, const std::vector<Record>& records);
// The same a record at a time, for records printed as they come: one JSON object (the
// array's separators and brackets are the caller's), a CSV row of the names, a CSV row.
std::string jsonObject(const Record& fields);
std::string csvHeader(const Record& header);
std::string csvRow(const Record& fields);

// A text as the profile file stores it, safe to show: without its padding, a zero byte as
// a blank, another control byte as '?', the PC's characters above 127 as their Unicode
// equivalents.
struct Shown {
  std::string text;
  bool controlBytes = false; // the record held a byte the program never writes
};
Shown storedText(std::string_view stored);
} // namespace TextForms
} // namespace rideo
