/*
 * Writes stored rides as JSON, CSV or a padded table, in pieces the caller joins: historyStart, a
 * historyRow for each ride, then historyEnd. JSON and CSV share one list of named fields, while
 * the table builds its own cells and lays out heading and rows with the same function. Values are
 * taken by the type they were stored with, so a text in a number's column is still shown. The form
 * must be the same in all the calls, and for a table the columns too.
 */
#include "ride_log/ride_history.h"
#include "console/glyphs/utf8.h"
#include "ride_log/logged_text.h"
#include "ride_log/start_time.h"
#include "rules/text_forms.h"
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace rideo {

namespace {
using TextForms::Field;

// Texts of the log are anyone's: every form shows them safe for a terminal; JSON, which
// writes all but ASCII as escapes, keeps the bidirectional controls.
Field field(const char* name, const StoredValue& value, HistoryForm form) {
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return TextForms::number(name, *whole);
  if (const auto* real = std::get_if<double>(&value))
    return TextForms::real(name, *real);
  if (const auto* text = std::get_if<std::string>(&value))
    return TextForms::text(name, form == HistoryForm::Json ? LoggedText::withoutControls(*text)
                                                           : LoggedText::safe(*text));
  return {name, Field::Kind::Null, ""};
}

// Adds the same fields whether there is a load or not, null where there is none, so that each CSV
// row has as many cells as the header.
void addLoad(TextForms::Record& fields, const std::optional<RideLoad>& load, HistoryForm form) {
  const Field none{"", Field::Kind::Null, ""};
  const auto named = [](Field field, const char* name) {
    field.name = name;
    return field;
  };
  fields.push_back(load ? TextForms::real("trimp", load->trimp) : named(none, "trimp"));
  fields.push_back(load ? TextForms::real("load", load->load) : named(none, "load"));
  // JSON can hold the zones as one list; CSV needs a column for each.
  if (form == HistoryForm::Json) {
    fields.push_back(load ? TextForms::list("zone_seconds", load->zoneSeconds)
                          : named(none, "zone_seconds"));
    return;
  }
  static constexpr const char* Zones[] = {"zone1_seconds", "zone2_seconds", "zone3_seconds",
                                          "zone4_seconds", "zone5_seconds"};
  for (std::size_t z = 0; z < RideLoad::Zones; ++z)
    fields.push_back(load ? TextForms::number(Zones[z], load->zoneSeconds[z])
                          : named(none, Zones[z]));
}

// The order here is the order of the CSV columns and of the JSON members.
TextForms::Record fieldsOf(const StoredRide& ride, const std::optional<RideLoad>& load,
                           HistoryForm form) {
  TextForms::Record fields = {
      field("id", ride.id, form),
      field("slot", ride.slot, form),
      field("rider", ride.rider, form),
      field("started", ride.started, form),
      field("level", ride.level, form),
      field("planned_minutes", ride.plannedMinutes, form),
      field("seconds", ride.seconds, form),
      field("meters", ride.meters, form),
      field("phase", ride.phase, form),
      field("outcome", ride.outcome, form),
      field("level_after", ride.levelAfter, form),
      field("avg_heart_rate", ride.avgHeartRate, form),
      field("max_heart_rate", ride.maxHeartRate, form),
      field("distance_measured", ride.distanceMeasured, form),
      field("avg_cadence", ride.avgCadence, form),
      field("avg_power", ride.avgPower, form),
  };
  addLoad(fields, load, form);
  return fields;
}

// Pads by characters, not bytes; a longer text stays whole.
std::string padded(const std::string& text, std::size_t width, bool right = false) {
  // "Zoë" is four bytes but three characters, so a width of 20 adds 17 blanks.
  const std::size_t characters = Utf8::decode(text).size();
  const std::string fill(characters < width ? width - characters : 0, ' ');
  return right ? fill + text : text + fill;
}

std::string shortest(double value) {
  char text[32];
  // The shortest form of a double takes at most 24 characters, so the buffer suffices. to_chars
  // writes no ending zero, hence the string is built up to the returned pointer.
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A value in the table as it is stored: NULL as "-", a number as the shortest text that reads
// back as it, a text safe.
std::string shown(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value))
    return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value))
    return shortest(*real);
  if (const auto* text = std::get_if<std::string>(&value))
    return LoggedText::safe(*text);
  return "-";
}

// 2026-12-24T18:30:05+01:00 as the rider's own clock showed it: 2026-12-24 18:30.
std::string shownStart(const StoredValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text)
    return shown(value);
  // A start that does not parse is shown as it was logged, made safe, instead of being left out.
  const std::optional<LoggedStart> start = StartTime::parse(*text);
  if (!start)
    return LoggedText::safe(*text);
  char local[32];
  std::snprintf(local, sizeof local, "%04d-%02d-%02d %02d:%02d", start->year, start->month,
                start->day, start->hour, start->minute);
  return local;
}

// To a tenth; a number of minutes beyond any ride's in as few digits as it takes.
std::string minutesRidden(const StoredValue& seconds) {
  const auto* whole = std::get_if<std::int64_t>(&seconds);
  const auto* real = std::get_if<double>(&seconds);
  // NULL or a text has no minutes to work out and is shown as stored.
  if (!whole && !real)
    return shown(seconds);
  const double minutes = (whole ? static_cast<double>(*whole) : *real) / 60;
  char text[32];
  // 1530 seconds gives 25.5. A huge double could run to hundreds of digits with %.1f and be cut
  // off by the buffer; %g keeps it short, and also takes infinities and NaN, which fail the
  // comparison.
  std::snprintf(text, sizeof text, std::fabs(minutes) < 1e9 ? "%.1f" : "%g", minutes);
  return text;
}

// A ride with no level after it reads "3 -> -".
std::string levels(const StoredRide& ride) {
  return shown(ride.level) + " -> " + shown(ride.levelAfter);
}

std::string pulse(const StoredRide& ride) {
  // One dash only when both are missing; with just a maximum of 150 the cell reads "- / 150".
  if (std::holds_alternative<std::monostate>(ride.avgHeartRate) &&
      std::holds_alternative<std::monostate>(ride.maxHeartRate))
    return "-";
  return shown(ride.avgHeartRate) + " / " + shown(ride.maxHeartRate);
}

// The load to a tenth, and the whole minutes in each zone.
struct LoadCells {
  std::string load, zones;
};

LoadCells loadCells(const std::optional<RideLoad>& load) {
  // Without a load both cells are empty, not dashes, and tableRow trims the blanks they leave at
  // the line's end.
  if (!load)
    return {};
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", load->load);
  std::string zones;
  // Rounded to the nearest minute: 89 seconds gives 1, 90 gives 2. The slash is left out only
  // before the first zone, while the text is still empty.
  for (const int seconds : load->zoneSeconds)
    zones += (zones.empty() ? "" : "/") + std::to_string((seconds + 30) / 60);
  return {text, zones};
}

// The bike's figures: average cadence and power, the measured distance in kilometres to
// the hundredth.
struct BikeCells {
  std::string cadence, power, km;
};

BikeCells bikeCells(const StoredRide& ride) {
  // The distance starts as its stored form, which stays for NULL or a text; a number replaces it
  // below, so 8250 metres becomes 8.25.
  BikeCells cells{shown(ride.avgCadence), shown(ride.avgPower), shown(ride.distanceMeasured)};
  const auto* whole = std::get_if<std::int64_t>(&ride.distanceMeasured);
  const auto* real = std::get_if<double>(&ride.distanceMeasured);
  if (whole || real) {
    const double km = (whole ? static_cast<double>(*whole) : *real) / 1000;
    char text[32];
    std::snprintf(text, sizeof text, std::fabs(km) < 1e9 ? "%.2f" : "%g", km);
    cells.km = text;
  }
  return cells;
}

std::string tableRow(const std::string& started, const std::string& slot, const std::string& rider,
                     const std::string& plan, const std::string& ridden, const std::string& outcome,
                     const std::string& level, const std::string& pulse, const LoadCells& load,
                     const BikeCells& bike, HistoryColumns columns) {
  // Widths are least widths: a rider's name over 20 characters stays whole and pushes the rest of
  // its line to the right.
  std::string line = padded(started, 16) + "  " + padded(slot, 4, true) + "  " + padded(rider, 20) +
                     "  " + padded(plan, 8, true) + "  " + padded(ridden, 10, true) + "  " +
                     padded(outcome, 11) + "  " + padded(level, 8) + "  " + padded(pulse, 15);
  if (columns.cadence)
    line += "  " + padded(bike.cadence, 7, true);
  if (columns.power)
    line += "  " + padded(bike.power, 5, true);
  if (columns.km)
    line += "  " + padded(bike.km, 7, true);
  // The zones come last and are not padded, as nothing has to line up after them.
  if (columns.loads)
    line += "  " + padded(load.load, 6, true) + "  " + load.zones;
  // Padding and empty load cells would otherwise leave blanks at the end of the line.
  while (!line.empty() && line.back() == ' ')
    line.pop_back();
  return line + "\n";
}
} // namespace

std::string historyStart(HistoryForm form, HistoryColumns columns) {
  switch (form) {
  case HistoryForm::Json:
    // No line end yet: the first row brings its own, and with no rows historyEnd closes this to
    // "[]".
    return "[";
  case HistoryForm::Csv:
    // An empty ride gives the field names. The form is passed on so that the zones come as five
    // columns, as they do in the rows.
    return TextForms::csvHeader(fieldsOf(StoredRide{}, std::nullopt, form));
  case HistoryForm::Table:
    break;
  }
  // The plan counts the workout's minutes, the ridden figure the whole ride's.
  return tableRow("Started", "Slot", "Rider", "Plan min", "Ridden min", "Outcome", "Level",
                  "Pulse avg / max", LoadCells{"Load", "Zone min 1/2/3/4/5"},
                  BikeCells{"Cadence", "Power", "Km"}, columns);
}

std::string historyRow(const StoredRide& ride, const std::optional<RideLoad>& load,
                       HistoryForm form, std::size_t before, HistoryColumns columns) {
  switch (form) {
  case HistoryForm::Json:
    // `before` is how many rows came earlier. The comma goes in front of a row, so no row needs to
    // know whether it is the last; a first row given anything but 0 would start the array with a
    // comma.
    return (before ? ",\n  " : "\n  ") + TextForms::jsonObject(fieldsOf(ride, load, form));
  case HistoryForm::Csv:
    return TextForms::csvRow(fieldsOf(ride, load, form));
  case HistoryForm::Table:
    break;
  }
  return tableRow(shownStart(ride.started), shown(ride.slot), shown(ride.rider),
                  shown(ride.plannedMinutes), minutesRidden(ride.seconds), shown(ride.outcome),
                  levels(ride), pulse(ride), loadCells(load), bikeCells(ride), columns);
}

std::string historyEnd(HistoryForm form, std::size_t rows) {
  // `rows` tells an empty array from a filled one, whose bracket goes on a line of its own. CSV
  // and the table need no ending.
  if (form == HistoryForm::Json)
    return rows ? "\n]\n" : "]\n";
  return "";
}
} // namespace rideo
