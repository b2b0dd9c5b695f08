/*
 * Builds a rider's progress page from rides already read. The slot is settled first, because both
 * the name and the figures are looked up by it.
 */
#include "app/progress_view.h"
#include "app/level_table.h"
#include "progress/progress_rider.h"

ProgressPage progressPage(const LogRead& log, int slot, const std::string& name,
                          const std::string& today) {
  LevelTable levels;
  levels.load();
  if (slot == 0)
    slot = ProgressRider::lastRidden(log.rides);
  ProgressPage page;
  page.name = name.empty() ? ProgressRider::loggedName(log.rides, slot) : name;
  while (!page.name.empty() && page.name.back() == ' ')
    page.name.pop_back();
  if (page.name.empty() && slot > 0)
    page.name = "RIDER " + std::to_string(slot);
  page.figures = progressFigures(ProgressRider::ridesOf(log.rides, slot), today, levels);
  if (!log.error.empty()) {
    page.note = "The ride log cannot be read: ";
    // Each byte outside printable ASCII becomes a question mark, so a two-byte UTF-8 letter shows
    // as two.
    for (char c : log.error)
      page.note += c >= ' ' && c <= '~' ? c : '?';
  }
  return page;
}
