/*
 * Turns riders' standings into report text without working out any figures itself. JSON and CSV
 * both go through fieldsOf, which gives a rider as a list of named fields, while the table is put
 * together line by line in tableBlock. A new figure therefore has to be added in both places to
 * show in all formats.
 */
#include "users/rider_report.h"
#include "rules/text_forms.h"
#include <cstdio>
#include <string>

namespace rideo {

namespace {
using TextForms::date;
using TextForms::Field;
using TextForms::flag;
using TextForms::maybeDate;
using TextForms::maybeNumber;
using TextForms::number;
using TextForms::text;

// Takes a pointer to the member so that one function serves all three figures. Without training
// data the field is still there, as a null, so each rider has the same fields.
Field trainingField(const char* name, const RiderStanding& rider,
                    double RiderStanding::Training::*figure) {
  return rider.training ? TextForms::real(name, *rider.training.*figure)
                        : Field{name, Field::Kind::Null, ""};
}

// The order here is the order of the CSV columns, and the names are the JSON keys, so a change to
// either reaches whoever reads those forms.
std::vector<Field> fieldsOf(const RiderStanding& rider) {
  return {
      number("slot", rider.slot),
      text("name", rider.name),
      number("age", rider.age),
      number("level", rider.level),
      number("level_at_next_start", rider.levelAtNextStart),
      number("plan_minutes", rider.plan.minutes),
      number("plan_rides_per_week", rider.plan.perWeek),
      number("plan_speed_mph", rider.plan.speed),
      number("plan_meters_per_ride", rider.metersPerRide),
      date("start_date", rider.startDate),
      date("last_ride_1", rider.rideDates[0]),
      date("last_ride_2", rider.rideDates[1]),
      date("last_ride_3", rider.rideDates[2]),
      date("last_ride_4", rider.rideDates[3]),
      maybeNumber("days_since_last_ride", rider.daysSinceLastRide),
      maybeDate("keep_level_until", rider.keepLevelUntil),
      flag("ride_today_raises_level", rider.rideTodayRaisesLevel),
      maybeNumber("rides_to_raise_level", rider.ridesToRaiseLevel),
      flag("damaged", rider.damaged),
      trainingField("fitness", rider, &RiderStanding::Training::fitness),
      trainingField("fatigue", rider, &RiderStanding::Training::fatigue),
      trainingField("form", rider, &RiderStanding::Training::form),
  };
}

std::vector<TextForms::Record> records(const std::vector<RiderStanding>& riders) {
  std::vector<TextForms::Record> out;
  for (const RiderStanding& rider : riders)
    out.push_back(fieldsOf(rider));
  return out;
}

std::string orDash(const std::string& value) {
  return value.empty() ? "-" : value;
}

std::string tableLine(std::string_view label, const std::string& value) {
  constexpr std::size_t LabelWidth = 27;
  std::string line = "  " + std::string(label);
  // Pads the label so that values start after 29 characters. A label over 27 would be cut; the
  // longest here, "Level kept by a ride until", has 26.
  line.resize(2 + LabelWidth, ' ');
  return line + value + "\n";
}

// When there is no date, the two levels tell why: stored level 5 with 4 at the next start means
// that the drop is already due.
std::string keepText(const RiderStanding& rider) {
  if (rider.keepLevelUntil)
    return *rider.keepLevelUntil;
  return rider.levelAtNextStart < rider.level ? "already past: it drops at the next start"
                                              : "it cannot drop";
}

std::string riseText(const RiderStanding& rider) {
  if (!rider.ridesToRaiseLevel)
    return "never";
  // The count includes a ride today, so 1 means that today's ride is enough.
  if (*rider.ridesToRaiseLevel == 1)
    return "1 (today's ride)";
  return std::to_string(*rider.ridesToRaiseLevel) + ", one a day from today";
}

std::string tableBlock(const RiderStanding& rider) {
  const TrainingPlan& plan = rider.plan;
  std::string level = std::to_string(rider.level);
  // Stored level 5 that decays to 4 reads "5, shown as 4 at the next start"; equal levels show one
  // number.
  if (rider.levelAtNextStart != rider.level)
    level += ", shown as " + std::to_string(rider.levelAtNextStart) + " at the next start";
  std::string dates;
  // A missing date becomes a dash, so the others keep their places. As orDash never gives an empty
  // text, dates is empty only before the first one, which gets no gap in front.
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
  // Counts from the level at the next start, not the stored one. With 5 stored and 4 at the next
  // start, a ride that raises it gives 5 and one that does not gives 4.
  out += tableLine("A ride today",
                   (rider.rideTodayRaisesLevel ? "raises the level to " : "keeps the level at ") +
                       std::to_string(rider.rideTodayRaisesLevel ? rider.levelAtNextStart + 1
                                                                 : rider.levelAtNextStart));
  out += tableLine("Rides to raise the level", riseText(rider));
  // Without training data these lines are left out of the table, where JSON and CSV keep the
  // fields as nulls.
  if (rider.training) {
    // One decimal, where std::to_string would print six.
    const auto tenths = [](double value) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", value);
      return std::string(text);
    };
    out += tableLine("Fitness (42 days)", tenths(rider.training->fitness));
    out += tableLine("Fatigue (7 days)", tenths(rider.training->fatigue));
    out += tableLine("Form", tenths(rider.training->form));
  }
  if (rider.damaged)
    out += tableLine("Record", "damaged: shown with safe characters only");
  return out;
}

std::string table(const std::vector<RiderStanding>& riders, std::string_view today) {
  std::string out = "Rider report for " + std::string(today) + "\n";
  if (riders.empty())
    return out + "\nNo riders.\n";
  // The blank line goes before each block, which also parts the first from the heading.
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
    return TextForms::json(records(riders));
  case ReportFormat::Csv:
    // The default standing is there for its field names, so the header can be written even with no
    // riders. It comes from the same fieldsOf as the rows and so matches them.
    return TextForms::csv(fieldsOf(RiderStanding{}), records(riders));
  case ReportFormat::Table:
    break;
  }
  // Only the table uses today; the other two forms do not carry the report's date.
  return table(riders, today);
}
} // namespace rideo
