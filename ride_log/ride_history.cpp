#include "ride_log/ride_history.h"
#include "console/glyphs/utf8.h"
#include "ride_log/logged_text.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {
// One value of the machine forms, under its column's name.
struct Field {
  enum class Kind { Number, Text, Null };
  const char* name;
  Kind kind;
  std::string value;
};

Field number(const char* name, std::int64_t value) {
  return {name, Field::Kind::Number, std::to_string(value)};
}
Field maybeNumber(const char* name, std::optional<int> value) {
  return value ? number(name, *value) : Field{name, Field::Kind::Null, ""};
}
// The shortest text that reads back as the same number.
Field real(const char* name, double value) {
  if (!std::isfinite(value))
    return {name, Field::Kind::Null, ""};
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {name, Field::Kind::Number, std::string(text, end)};
}
Field text(const char* name, const std::string& value) {
  return {name, Field::Kind::Text, LoggedText::safe(value)};
}

std::vector<Field> fieldsOf(const LoggedRide& ride) {
  return {
      number("id", ride.id),
      number("slot", ride.slot),
      text("rider", ride.rider),
      text("started", ride.started),
      number("level", ride.level),
      number("planned_minutes", ride.plannedMinutes),
      real("seconds", ride.seconds),
      real("meters", ride.meters),
      text("phase", ride.phase),
      text("outcome", ride.outcome),
      maybeNumber("level_after", ride.levelAfter),
      maybeNumber("avg_heart_rate", ride.avgHeartRate),
      maybeNumber("max_heart_rate", ride.maxHeartRate),
  };
}

// ASCII only: everything else as \u escapes.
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

std::string json(const std::vector<LoggedRide>& rides) {
  if (rides.empty())
    return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < rides.size(); ++i) {
    out += "  {";
    const std::vector<Field> fields = fieldsOf(rides[i]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const Field& field = fields[f];
      out += (f ? ", " : "") + jsonString(field.name) + ": ";
      out += field.kind == Field::Kind::Text   ? jsonString(field.value)
             : field.kind == Field::Kind::Null ? std::string("null")
                                               : field.value;
    }
    out += i + 1 < rides.size() ? "},\n" : "}\n";
  }
  return out + "]\n";
}

// Quoted only when it must be, quotes doubled.
std::string csvValue(const Field& field) {
  if (field.value.find_first_of(",\"\r\n") == std::string::npos)
    return field.value;
  std::string out = "\"";
  for (const char c : field.value)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string csv(const std::vector<LoggedRide>& rides) {
  std::string out;
  const std::vector<Field> header = fieldsOf(LoggedRide{});
  for (std::size_t f = 0; f < header.size(); ++f) {
    out += f ? "," : "";
    out += header[f].name;
  }
  out += '\n';
  for (const LoggedRide& ride : rides) {
    const std::vector<Field> fields = fieldsOf(ride);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      out += f ? "," : "";
      out += csvValue(fields[f]);
    }
    out += '\n';
  }
  return out;
}

// Pads by characters, not bytes; a longer text stays whole.
std::string padded(const std::string& text, std::size_t width, bool right = false) {
  const std::size_t characters = Utf8::decode(text).size();
  const std::string fill(characters < width ? width - characters : 0, ' ');
  return right ? fill + text : text + fill;
}

// 2026-12-24T18:30:05+01:00 as the rider's own clock showed it: 2026-12-24 18:30.
std::string shownStart(const std::string& started) {
  const bool iso = started.size() >= 16 && started[4] == '-' && started[7] == '-' &&
                   started[10] == 'T' && started[13] == ':';
  return iso ? started.substr(0, 10) + " " + started.substr(11, 5) : started;
}

std::string minutesRidden(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::isfinite(seconds) ? seconds / 60 : 0.0);
  return text;
}

std::string levels(const LoggedRide& ride) {
  return std::to_string(ride.level) + " -> " +
         (ride.levelAfter ? std::to_string(*ride.levelAfter) : "-");
}

std::string pulse(const LoggedRide& ride) {
  if (!ride.avgHeartRate && !ride.maxHeartRate)
    return "-";
  auto shown = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("-"); };
  return shown(ride.avgHeartRate) + " / " + shown(ride.maxHeartRate);
}

std::string tableRow(const std::string& started, const std::string& slot, const std::string& rider,
                     const std::string& plan, const std::string& ridden, const std::string& outcome,
                     const std::string& level, const std::string& pulse) {
  std::string line = padded(started, 16) + "  " + padded(slot, 4, true) + "  " + padded(rider, 20) +
                     "  " + padded(plan, 4, true) + "  " + padded(ridden, 6, true) + "  " +
                     padded(outcome, 11) + "  " + padded(level, 8) + "  " + pulse;
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line + "\n";
}

std::string table(const std::vector<LoggedRide>& rides) {
  std::string out =
      tableRow("Started", "Slot", "Rider", "Plan", "Ridden", "Outcome", "Level", "Pulse avg / max");
  for (const LoggedRide& ride : rides)
    out += tableRow(LoggedText::safe(shownStart(ride.started)), std::to_string(ride.slot),
                    LoggedText::safe(ride.rider), std::to_string(ride.plannedMinutes),
                    minutesRidden(ride.seconds), LoggedText::safe(ride.outcome), levels(ride),
                    pulse(ride));
  return out;
}
} // namespace

std::string rideHistory(const std::vector<LoggedRide>& rides, HistoryForm form) {
  switch (form) {
  case HistoryForm::Json:
    return json(rides);
  case HistoryForm::Csv:
    return csv(rides);
  case HistoryForm::Table:
    break;
  }
  return table(rides);
}
