/*
 * Builds the texts of --help and --version. The usage, option and environment parts are laid out
 * from the tables' rows, so a new row shows up without a change here; the paragraphs between them
 * are fixed. entry() breaks the lines for options and environment, and optionEntry() chooses the
 * column it indents to.
 */
#include "app/help_text.h"
#include "app/option_table.h"
#include <algorithm>
#include <cstddef>
#include <utility>

namespace rideo {

#ifndef RIDEO_VERSION
#error "RIDEO_VERSION comes from the build's project version"
#endif

namespace {
// Where the words of an option start: a heading longer than the room left stands on a line of
// its own. The options with a short form line up two after the widest of them.
constexpr std::size_t WordsColumn = 13;

std::size_t shortFormsColumn() {
  std::size_t widest = 0;
  for (const OptionRow& row : optionTable())
    if (!row.shortName.empty())
      widest = std::max(widest, optionHeading(row).size());
  // Two of indent, the widest heading, two of gap: a widest heading of 10 puts the words after 14
  // characters.
  return 2 + widest + 2;
}

// The words after their first line's start, their later lines indented to the column.
std::string entry(std::string start, std::string_view words, std::size_t column) {
  // The <= lets the last line through even when it is empty, so empty words still end the entry
  // with a line break; at then becomes size + 1 and the loop ends.
  for (std::size_t at = 0; at <= words.size();) {
    const std::size_t end = std::min(words.find('\n', at), words.size());
    if (at > 0)
      start.append(column, ' ');
    start.append(words.substr(at, end - at)).append("\n");
    at = end + 1;
  }
  return start;
}

std::string optionEntry(const OptionRow& row) {
  const std::size_t column = row.shortName.empty() ? WordsColumn : shortFormsColumn();
  std::string heading = "  " + optionHeading(row);
  // Strictly less, so that a space is left: with column 13 a heading of 12 characters gets one,
  // and one of 13 stands on its own line.
  if (heading.size() < column)
    heading.resize(column, ' ');
  else
    heading.append("\n").append(column, ' ');
  return entry(std::move(heading), row.help, column);
}

std::string usage() {
  std::string text;
  for (const UsageRow& row : usageTable())
    text.append(text.empty() ? "Usage: " : "       ").append("rideometrics ").append(row.form) +=
        "\n";
  return text;
}

std::string options() {
  std::string text;
  for (const OptionRow& row : optionTable())
    text += optionEntry(row);
  return text;
}

// The words follow the names after two spaces, without padding to the column; only their later
// lines start there.
std::string environment() {
  std::string text;
  for (const EnvironmentRow& row : environmentTable())
    text += entry("  " + std::string(row.names) + "  ", row.help, WordsColumn);
  return text;
}
} // namespace

// The fixed text repeats facts held elsewhere, such as slots 1 to 7 and the exit statuses, and has
// to be kept in step by hand. Each raw string opens with a line break, which makes the blank line
// before its paragraph.
std::string helpText() {
  return usage() + R"(
RIDEOMETRICS coaches workouts on a stationary exercise bicycle: seven rider
profiles, a training plan from each rider's level, and timed rides with an
animated cyclist, a colour-coded phase panel and speaker tones. It runs in a
window when a display is reachable, else in its terminal (at least 80x25).

Files: spinlog.dat (the riders, 74 bytes each), spinloge.pic (the cyclist's
pictures) and ridelog.db (every ride, SQLite) in the folder the program is
started in. With --home they live in $XDG_DATA_HOME/rideometrics (by default
~/.local/share/rideometrics), which is made where missing and given the
installed picture file where it has none (the commands that only read make
nothing there).

Options:
)" + options() +
         R"(
Environment:
)" + environment() +
         R"(
Keys: Enter after the health warning; a slot number 1 to 7 and Enter to pick a
rider; on the summary C (change rider), E (edit or reset), S (start a workout)
or X (exit), then Enter. Esc stops a workout. Ctrl+C stops the program with
the report "*Break*", which waits for a key. In the window, Alt+Enter toggles
full screen. F2 at any prompt shows the rider's progress page, F2 on it the
training load and F2 again the minutes; any other key returns.

Exit status: 0 after X (or a closed window), a report, a history, an export, a
progress page, --help or --version; 1 after a fatal report, when the per-user
folder, the profile file, the ride log or a file to write cannot be used, or
when --window opens no window; 2 for a command line it does not take or a
heart setting out of its range; 130 after Ctrl+C.
)";
}

// RIDEO_VERSION has to be a text, as + joins it to the string.
std::string versionText() {
  return std::string("rideometrics ") + RIDEO_VERSION + "\n";
}
} // namespace rideo
