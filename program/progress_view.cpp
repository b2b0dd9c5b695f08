/*
 * Makes the contents of the two progress views. loadPage takes its name and note from a finished
 * ProgressPage, so progressPage comes first and both views name the same rider.
 */
#include "program/progress_view.h"
#include "progress/progress_rider.h"
#include "rules/level_table.h"

namespace rideo {

ProgressPage progressPage(const LogRead& log, int slot, const std::string& name,
                          const std::string& today) {
  LevelTable levels;
  levels.load();
  if (slot == 0)
    slot = ProgressRider::lastRidden(log.rides);
  // The length 2 keeps the zero byte in the set. A name of nothing but padding finds no last
  // character, and npos + 1 wraps to 0, which leaves it empty for the fallbacks below.
  ProgressPage page;
  // A slot never written holds a name of zero bytes.
  page.name = name.substr(0, name.find_last_not_of(std::string(" \0", 2)) + 1);
  if (page.name.empty())
    page.name = ProgressRider::loggedName(log.rides, slot);
  if (page.name.empty() && slot > 0)
    page.name = "RIDER " + std::to_string(slot);
  page.figures = progressFigures(ProgressRider::ridesOf(log.rides, slot), today, levels);
  if (!log.error.empty()) {
    page.note = "The ride log cannot be read: ";
    // Anything outside printable ASCII becomes a question mark.
    for (char c : log.error)
      page.note += c >= ' ' && c <= '~' ? c : '?';
  }
  return page;
}

LoadPage loadPage(const LoadRead& loads, const ProgressPage& page, const std::string& today) {
  LoadPage view;
  view.name = page.name;
  view.figures = loadFigures(loads.loads.rides, loads.loads.measured, today);
  view.heart = loads.heart;
  view.note = page.note;
  // A note carried over from the first page wins over this reading's own error.
  if (view.note.empty() && !loads.error.empty()) {
    view.note = "The ride log cannot be read: ";
    for (char c : loads.error)
      view.note += c >= ' ' && c <= '~' ? c : '?';
  }
  return view;
}
} // namespace rideo
