#include "users/rider_report.h"
#include "console/glyphs/utf8.h"
#include <cstdio>
#include <optional>
#include <string>

namespace {
// One value of the machine forms: a number, a text, a yes or no, or nothing.
struct Field {
  enum class Kind { Number, Text, Flag, Null };
  const char* name;
  Kind kind;
  std::string value;
};

Field number(const char* name, int value) {
  return {name, Field::Kind::Number, std::to_string(value)};
}
Field text(const char* name, const std::string& value) {
  return {name, Field::Kind::Text, value};
}
Field flag(const char* name, bool value) {
  return {name, Field::Kind::Flag, value ? "true" : "false"};
}
Field maybeNumber(const char* name, std::optional<int> value) {
  return value ? number(name, *value) : Field{name, Field::Kind::Null, ""};
}
Field maybeText(const char* name, const std::optional<std::string>& value) {
  return value ? text(name, *value) : Field{name, Field::Kind::Null, ""};
}

std::vector<Field> fieldsOf(const RiderStanding& rider) {
  return {
      number("slot", rider.slot),
      text("name", rider.name),
      number("age", rider.age),
      number("level", rider.level),
      number("levelAtNextStart", rider.levelAtNextStart),
      number("planMinutes", rider.plan.minutes),
      number("planRidesPerWeek", rider.plan.perWeek),
      number("planSpeedMph", rider.plan.speed),
      number("planMetersPerRide", rider.metersPerRide),
      text("startDate", rider.startDate),
      text("lastRide1", rider.rideDates[0]),
      text("lastRide2", rider.rideDates[1]),
      text("lastRide3", rider.rideDates[2]),
      text("lastRide4", rider.rideDates[3]),
      maybeNumber("daysSinceLastRide", rider.daysSinceLastRide),
      maybeText("keepLevelUntil", rider.keepLevelUntil),
      flag("rideTodayRaisesLevel", rider.rideTodayRaisesLevel),
      maybeNumber("ridesToRaiseLevel", rider.ridesToRaiseLevel),
      flag("damaged", rider.damaged),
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

std::string csvValue(const Field& field) {
  if (field.kind != Field::Kind::Text || field.value.find_first_of(",\"\r\n") == std::string::npos)
    return field.value;
  std::string out = "\"";
  for (const char c : field.value)
    out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string json(const std::vector<RiderStanding>& riders) {
  if (riders.empty())
    return "[]\n";
  std::string out = "[\n";
  for (std::size_t i = 0; i < riders.size(); ++i) {
    out += "  {";
    const std::vector<Field> fields = fieldsOf(riders[i]);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      out += (f ? ", " : "") + jsonString(fields[f].name) + ": ";
      const Field& field = fields[f];
      out += field.kind == Field::Kind::Text   ? jsonString(field.value)
             : field.kind == Field::Kind::Null ? std::string("null")
                                               : field.value;
    }
    out += i + 1 < riders.size() ? "},\n" : "}\n";
  }
  return out + "]\n";
}

std::string csv(const std::vector<RiderStanding>& riders) {
  std::string out;
  const std::vector<Field> header = fieldsOf(RiderStanding{});
  for (std::size_t f = 0; f < header.size(); ++f) {
    out += f ? "," : "";
    out += header[f].name;
  }
  out += '\n';
  for (const RiderStanding& rider : riders) {
    const std::vector<Field> fields = fieldsOf(rider);
    for (std::size_t f = 0; f < fields.size(); ++f) {
      out += f ? "," : "";
      out += csvValue(fields[f]);
    }
    out += '\n';
  }
  return out;
}

std::string orDash(const std::string& value) {
  return value.empty() ? "-" : value;
}

std::string tableLine(std::string_view label, const std::string& value) {
  constexpr std::size_t LabelWidth = 27;
  std::string line = "  " + std::string(label);
  line.resize(2 + LabelWidth, ' ');
  return line + value + "\n";
}

std::string keepText(const RiderStanding& rider) {
  if (rider.keepLevelUntil)
    return *rider.keepLevelUntil;
  return rider.levelAtNextStart < rider.level ? "already past: it drops at the next start"
                                              : "it cannot drop";
}

std::string riseText(const RiderStanding& rider) {
  if (!rider.ridesToRaiseLevel)
    return "never";
  if (*rider.ridesToRaiseLevel == 1)
    return "1 (today's ride)";
  return std::to_string(*rider.ridesToRaiseLevel) + ", one a day from today";
}

std::string tableBlock(const RiderStanding& rider) {
  const TrainingPlan& plan = rider.plan;
  std::string level = std::to_string(rider.level);
  if (rider.levelAtNextStart != rider.level)
    level += ", shown as " + std::to_string(rider.levelAtNextStart) + " at the next start";
  std::string dates;
  for (const std::string& date : rider.rideDates)
    dates += (dates.empty() ? "" : "  ") + orDash(date);

  std::string out = "Slot " + std::to_string(rider.slot) + "  " +
                    (rider.name.empty() ? "(no name)" : rider.name) + "\n";
  out += tableLine("Age", std::to_string(rider.age));
  out += tableLine("Level", level);
  out +=
      tableLine("Plan", std::to_string(plan.minutes) + " minutes, " + std::to_string(plan.perWeek) +
                            " rides a week, " + std::to_string(plan.speed) + " mph, " +
                            std::to_string(rider.metersPerRide) + " m a ride");
  out += tableLine("Started", orDash(rider.startDate));
  out += tableLine("Last rides", dates);
  out += tableLine("Days since the last ride",
                   rider.daysSinceLastRide ? std::to_string(*rider.daysSinceLastRide) : "-");
  out += tableLine("Level kept by a ride until", keepText(rider));
  out += tableLine("A ride today",
                   (rider.rideTodayRaisesLevel ? "raises the level to " : "keeps the level at ") +
                       std::to_string(rider.rideTodayRaisesLevel ? rider.levelAtNextStart + 1
                                                                 : rider.levelAtNextStart));
  out += tableLine("Rides to raise the level", riseText(rider));
  if (rider.damaged)
    out += tableLine("Record", "damaged: shown with safe characters only");
  return out;
}

std::string table(const std::vector<RiderStanding>& riders, std::string_view today) {
  std::string out = "Rider report for " + std::string(today) + "\n";
  if (riders.empty())
    return out + "\nNo riders.\n";
  for (const RiderStanding& rider : riders) {
    out += "\n";
    out += tableBlock(rider);
  }
  return out;
}
} // namespace

std::string riderReport(const std::vector<RiderStanding>& riders, ReportFormat format,
                        std::string_view today) {
  switch (format) {
  case ReportFormat::Json:
    return json(riders);
  case ReportFormat::Csv:
    return csv(riders);
  case ReportFormat::Table:
    break;
  }
  return table(riders, today);
}
