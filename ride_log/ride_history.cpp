/*
 * Turns logged rides into one text, by two paths. JSON and CSV share one list of named fields per
 * ride, so their keys and order cannot drift apart; the table formats its own cells and drops the
 * details a person does not need. On both paths the log's strings are made safe before they are
 * laid out.
 */
#include "ride_log/ride_history.h"
#include "console/glyphs/utf8.h"
#include "ride_log/logged_text.h"
#include "users/text_forms.h"
#include <cmath>
#include <cstdio>
#include <optional>

namespace {
using TextForms::Field;
using TextForms::maybeNumber;
using TextForms::number;
using TextForms::real;

// Texts of the log are anyone's: every form shows them safe for a terminal.
Field text(const char* name, const std::string& value) {
  return TextForms::text(name, LoggedText::safe(value));
}

// The order here is the order of the CSV columns, header included. Values keep the log's units,
// such as seconds, where the table shows minutes.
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

std::vector<TextForms::Record> recordsOf(const std::vector<LoggedRide>& rides) {
  std::vector<TextForms::Record> records;
  for (const LoggedRide& ride : rides)
    records.push_back(fieldsOf(ride));
  return records;
}

// Pads by characters, not bytes; a longer text stays whole.
std::string padded(const std::string& text, std::size_t width, bool right = false) {
  // A two-byte letter such as é counts once here, which keeps the columns after it aligned.
  const std::size_t characters = Utf8::decode(text).size();
  const std::string fill(characters < width ? width - characters : 0, ' ');
  return right ? fill + text : text + fill;
}

// 2026-12-24T18:30:05+01:00 as the rider's own clock showed it: 2026-12-24 18:30.
std::string shownStart(const std::string& started) {
  // The length is tested first, so the indexes stay in range. The time is cut out as written,
  // without conversion; a text of another shape is shown whole.
  const bool iso = started.size() >= 16 && started[4] == '-' && started[7] == '-' &&
                   started[10] == 'T' && started[13] == ':';
  return iso ? started.substr(0, 10) + " " + started.substr(11, 5) : started;
}

std::string minutesRidden(double seconds) {
  char text[32];
  // 90 seconds give 1.5; a value that is infinite or not a number gives 0.0.
  std::snprintf(text, sizeof text, "%.1f", std::isfinite(seconds) ? seconds / 60 : 0.0);
  return text;
}

std::string levels(const LoggedRide& ride) {
  return std::to_string(ride.level) + " -> " +
         (ride.levelAfter ? std::to_string(*ride.levelAfter) : "-");
}

// One missing value still shows the other, as in "- / 150"; with both missing a single dash stands
// for the pair.
std::string pulse(const LoggedRide& ride) {
  if (!ride.avgHeartRate && !ride.maxHeartRate)
    return "-";
  auto shown = [](std::optional<int> v) { return v ? std::to_string(*v) : std::string("-"); };
  return shown(ride.avgHeartRate) + " / " + shown(ride.maxHeartRate);
}

std::string tableRow(const std::string& started, const std::string& slot, const std::string& rider,
                     const std::string& plan, const std::string& ridden, const std::string& outcome,
                     const std::string& level, const std::string& pulse) {
  // Header and rides both pass through here, so these widths are set once. A longer cell pushes
  // the rest of its line to the right.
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
  // The start is shortened before it is made safe: the cut works on bytes and may split a
  // character, whose leftover bytes then become '?'.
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
    return TextForms::json(recordsOf(rides));
  case HistoryForm::Csv:
    // The header comes from an empty ride, so the column names are there even when the log has no
    // rides.
    return TextForms::csv(fieldsOf(LoggedRide{}), recordsOf(rides));
  // Leaves the switch for the table below, which also serves a value outside the enum.
  case HistoryForm::Table:
    break;
  }
  return table(rides);
}
