/*
 * Holds the option, usage and environment tables against three readers: the help text, the manual
 * page and the parser. Helpers cut a section out of a text, undo the roff markup and split it into
 * entries, which the tests compare with the rows. Comparisons run both ways, so that a row nobody
 * shows and an option no row has both fail. The last test expands each usage form into complete
 * argument lists and parses them all.
 */
#include "app/command_line.h"
#include "app/help_text.h"
#include "app/option_table.h"
#include "tests/support/command_output.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

using namespace rideo;

// The option table against what a user reads of it: --help, the manual page as the build
// writes it, and what the parser takes.
namespace {
// Blank lines inside the text are kept as empty strings, but a final newline adds no extra line.
std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// From the line after `start` to the one before `end` (or the text's end).
std::string between(const std::string& text, const std::string& start, const std::string& end) {
  const std::size_t from = text.find(start);
  if (from == std::string::npos)
    return {};
  // The search for `end` starts after `start`, so ".SH " finds the next heading and not the one
  // just matched. If there is none, npos - body still exceeds what is left and substr takes the
  // rest.
  const std::size_t body = from + start.size();
  return text.substr(body, text.find(end, body) - body);
}

// A file that can't be opened gives an empty string, which the check for .SH OPTIONS then reports
// with the path.
std::string manualPage() {
  std::ifstream in(RIDEO_MANUAL_PAGE);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A roff line as it reads: escaped minus signs as hyphens, no font changes.
std::string plainRoff(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

// A heading of a .TP entry as it reads: .B joins its words with spaces, .BI, .BR and the other
// font pairs join them as they are.
std::string plainHeading(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // `inWord` is kept apart from `word` so that a quoted empty string still counts as a word.
  bool quoted = false, inWord = false;
  // Starts after the macro name; without a space, npos + 1 wraps to 0 and the whole line is read.
  for (const char c : line.substr(line.find(' ') + 1)) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (c == ' ' && !quoted) {
      if (inWord)
        words.push_back(word);
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord)
    words.push_back(word);
  // The font pairs carry their own spaces inside quotes: .BI \-\-rider " N" gives the words
  // \-\-rider and " N", joined as they are and read as "--rider N". Adding a space here would
  // double it.
  const bool spaced = line.starts_with(".B ") || line.starts_with(".I ");
  std::string heading;
  for (const std::string& each : words)
    heading += (spaced && !heading.empty() ? " " : "") + each;
  return plainRoff(heading);
}

struct Entry {
  std::string heading; // as it reads
  std::string body;    // the roff under it
};

// The .TP entries of a section of the manual page.
std::vector<Entry> entriesOf(const std::string& section) {
  std::vector<Entry> entries;
  const std::vector<std::string> lines = linesOf(section);
  for (std::size_t at = 0; at < lines.size(); ++at) {
    // The line after .TP is consumed as the heading, so it never enters the body. Lines before the
    // first .TP belong to no entry and are dropped.
    if (lines[at] == ".TP" && at + 1 < lines.size()) {
      entries.push_back({plainHeading(lines[++at]), ""});
    } else if (!entries.empty()) {
      // The newline goes between lines and not after the last, since the body is compared with the
      // table's text exactly.
      entries.back().body += (entries.back().body.empty() ? "" : "\n") + lines[at];
    }
  }
  return entries;
}

// The long options a text names.
std::set<std::string> longOptionsIn(const std::string& text) {
  std::set<std::string> named;
  // Stops at '=', so --heart-rate=auto counts as --heart-rate.
  const std::regex option("--[a-z]+(-[a-z]+)*");
  for (auto at = std::sregex_iterator(text.begin(), text.end(), option);
       at != std::sregex_iterator(); ++at)
    named.insert(at->str());
  return named;
}

std::set<std::string> tableNames() {
  std::set<std::string> names;
  for (const OptionRow& row : optionTable())
    names.insert(std::string(row.name));
  return names;
}

std::vector<std::string> usageLines() {
  std::vector<std::string> lines;
  // The table's forms leave out the program name, which both the help and the synopsis show.
  for (const UsageRow& row : usageTable())
    lines.push_back("rideometrics " + std::string(row.form));
  return lines;
}

// Every line a usage form stands for, values filled in: each bracket left out or one of its
// alternatives given, a form of alternatives alone each of them.
std::vector<std::vector<std::string>> linesOfForm(std::string_view form) {
  const auto words = [](std::string_view text) {
    std::vector<std::string> split;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
      // Placeholders get sample values the parser can accept. N alone becomes 1, but N after '='
      // becomes 2105 further down.
      const std::string value = word == "N"        ? "1"
                                : word == "FILE"   ? "a.png"
                                : word == "FOLDER" ? "out"
                                                   : word;
      // Handled apart because the exact comparisons below know no such value and would leave the
      // placeholder in place.
      if (const std::size_t at = value.find("=ADDRESS:PORT"); at != std::string::npos) {
        split.push_back(value.substr(0, at) + "=127.0.0.1:8377");
        continue;
      }
      const std::size_t equals = value.find('=');
      const std::string given = equals == std::string::npos ? "" : value.substr(equals + 1);
      split.push_back(given == "VALUE" ? value.substr(0, equals) + "=auto"
                      : given == "BPM" ? value.substr(0, equals) + "=150"
                      : given == "SEX" ? value.substr(0, equals) + "=female"
                      : given == "N"   ? value.substr(0, equals) + "=2105"
                                       : value);
    }
    return split;
  };
  std::vector<std::vector<std::string>> lines;
  if (form.find('[') == std::string_view::npos && form.find(" | ") != std::string_view::npos) {
    for (const std::string& each : words(form))
      if (each != "|")
        lines.push_back({each});
    return lines;
  }
  // Begins with one empty line, since each step extends the lines made so far. For "--history
  // [--rider N] [--json | --csv]" there is 1 line after the first word, 2 after the first bracket
  // and 2 + 2 * 2 = 6 after the second.
  lines.push_back({});
  for (std::size_t at = 0; at < form.size();) {
    if (form[at] == ' ') {
      ++at;
    } else if (form[at] == '[') {
      const std::size_t end = form.find(']', at);
      std::vector<std::vector<std::string>> more = lines; // each left out
      std::string_view inside = form.substr(at + 1, end - at - 1);
      for (std::size_t from = 0; from <= inside.size();) {
        // The last alternative has no bar after it, so min ends it at the bracket's end; bar + 3
        // then passes the size and stops the loop.
        const std::size_t bar = std::min(inside.find(" | ", from), inside.size());
        for (std::vector<std::string> line : lines) {
          for (const std::string& word : words(inside.substr(from, bar - from)))
            line.push_back(word);
          more.push_back(line);
        }
        from = bar + 3;
      }
      lines = more;
      at = end + 1;
    } else {
      const std::size_t end = std::min(form.find(' ', at), form.size());
      for (std::vector<std::string>& line : lines)
        for (const std::string& word : words(form.substr(at, end - at)))
          line.push_back(word);
      at = end;
    }
  }
  return lines;
}

TEST(OptionTable, HelpShowsEachOptionWithItsWordsAndNoOther) {
  const std::string help = helpText();
  // The added newline lets the first heading match "\n  " like the others.
  const std::string options = "\n" + between(help, "\nOptions:\n", "\nEnvironment:\n");
  // An option's heading starts with a dash, an argument's (max=BPM) with its name and '='.
  std::size_t headings = 0;
  for (const std::string& line : linesOf(options))
    headings += line.starts_with("  -") || std::regex_search(line, std::regex("^  [a-z]+="));
  // The loop below finds each row's heading; equal counts rule out a heading beyond those.
  EXPECT_EQ(headings, optionTable().size());
  for (const OptionRow& row : optionTable()) {
    SCOPED_TRACE(row.name);
    // The whole heading: --heart is not the start of --heart-rate=VALUE.
    std::size_t at = options.find("\n  " + optionHeading(row) + " ");
    if (at == std::string::npos)
      at = options.find("\n  " + optionHeading(row) + "\n");
    ASSERT_NE(at, std::string::npos);
    // Skips the newline, the two spaces and the heading.
    at += 3 + optionHeading(row).size();
    // Its lines follow, each after spaces on a line of its own.
    for (const std::string& line : linesOf(row.help)) {
      const std::size_t found = options.find(line, at);
      ASSERT_NE(found, std::string::npos) << line;
      // Only spaces and newlines may lie between the last match and this one, so extra words or
      // lines out of order fail.
      EXPECT_EQ(options.find_first_not_of(" \n", at), found) << line;
      at = found + line.size();
      EXPECT_EQ(options[at], '\n') << line;
    }
  }
  const std::string environment = between(help, "\nEnvironment:\n", "\nKeys:");
  for (const EnvironmentRow& row : environmentTable()) {
    const std::vector<std::string> lines = linesOf(row.help);
    EXPECT_NE(environment.find("  " + std::string(row.names) + "  " + lines[0] + "\n"),
              std::string::npos)
        << row.names;
  }
  for (const std::string& line : usageLines())
    EXPECT_NE(help.find(" " + line + "\n"), std::string::npos) << line;
  for (const std::string& named : longOptionsIn(help))
    EXPECT_TRUE(tableNames().contains(named)) << named;
}

TEST(OptionTable, TheManualPageShowsEachOptionWithItsWordsAndNoOther) {
  const std::string page = manualPage();
  ASSERT_NE(page.find(".SH OPTIONS\n"), std::string::npos) << RIDEO_MANUAL_PAGE;
  const std::vector<Entry> options = entriesOf(between(page, ".SH OPTIONS\n", ".SH "));
  // Must stop the test on a mismatch, because the loop uses one index for both lists.
  ASSERT_EQ(options.size(), optionTable().size());
  for (std::size_t at = 0; at < options.size(); ++at) {
    EXPECT_EQ(options[at].heading, optionHeading(optionTable()[at]));
    EXPECT_EQ(options[at].body, optionTable()[at].manual) << options[at].heading;
  }
  const std::vector<Entry> environment = entriesOf(between(page, ".SH ENVIRONMENT\n", ".SH "));
  ASSERT_EQ(environment.size(), environmentTable().size());
  for (std::size_t at = 0; at < environment.size(); ++at) {
    EXPECT_EQ(environment[at].heading, environmentTable()[at].names);
    EXPECT_EQ(environment[at].body, environmentTable()[at].manual);
  }
  std::vector<std::string> synopsis;
  for (const std::string& line : linesOf(between(page, ".SH SYNOPSIS\n", ".SH ")))
    if (line != ".br")
      synopsis.push_back(plainRoff(line));
  EXPECT_EQ(synopsis, usageLines());
  for (const std::string& named : longOptionsIn(plainRoff(page)))
    EXPECT_TRUE(tableNames().contains(named)) << named;
}

TEST(OptionTable, TheManualPageIsRoffThatGroffReadsWithoutAWarning) {
  // With -z groff prints no page and -ww turns on all warnings, so once stderr is merged in, the
  // output is the status line alone unless groff complains. The quotes keep a path with spaces in
  // one piece.
  EXPECT_EQ(TestCommands::output(std::string("groff -man -ww -z '") + RIDEO_MANUAL_PAGE +
                                 "' 2>&1; echo status $?"),
            "status 0\n");
}

TEST(OptionTable, AnOverriddenVariableIsToldOfOnBothSides) {
  std::size_t overriding = 0;
  for (const OptionRow& row : optionTable()) {
    if (row.environment.empty())
      continue;
    ++overriding;
    const std::string variable(row.environment), option(row.name);
    EXPECT_NE(row.help.find(variable), std::string::npos) << option;
    EXPECT_NE(plainRoff(std::string(row.manual)).find(variable), std::string::npos) << option;
    // Catches a row whose variable is missing from the environment table, where the inner loop
    // would check nothing.
    bool told = false;
    for (const EnvironmentRow& variableRow : environmentTable()) {
      if (variableRow.names != row.environment)
        continue;
      told = true;
      EXPECT_NE(variableRow.help.find(option), std::string::npos) << variable;
      EXPECT_NE(plainRoff(std::string(variableRow.manual)).find(option), std::string::npos)
          << variable;
    }
    EXPECT_TRUE(told) << variable;
  }
  EXPECT_EQ(overriding, 3u); // the strap's, the bike's and its wheel's
}

TEST(OptionTable, EveryFormOfTheUsageIsTakenAndShowsWhatItsCommandTakes) {
  for (const UsageRow& usage : usageTable()) {
    SCOPED_TRACE(usage.form);
    for (const std::vector<std::string>& words : linesOfForm(usage.form)) {
      // These views point into `words`, which outlives the parse.
      const std::vector<std::string_view> arguments(words.begin(), words.end());
      const CommandLine line = parseCommandLine(arguments);
      std::string shown;
      for (const std::string& word : words)
        shown += word + " ";
      EXPECT_EQ(line.error, "") << shown;
      EXPECT_TRUE(usage.commands.has(line.mode)) << shown;
    }
    // The other way: each option of its commands is in the form.
    for (const OptionRow& row : optionTable()) {
      // Skips an option that shares no command with this form.
      if ((row.with.bits & usage.commands.bits) == 0)
        continue;
      // --progress takes --terminal, the way it draws anyway, without showing it.
      if (row.option == Option::Terminal && usage.commands.has(RunMode::Progress))
        continue;
      // A short form in front is cut off first, so "-h, --help" is looked for as "--help".
      EXPECT_NE(std::string(" " + std::string(usage.form) + " ")
                    .find(std::regex_replace(optionHeading(row), std::regex("^-., "), "")),
                std::string::npos)
          << row.name;
    }
  }
}
} // namespace
