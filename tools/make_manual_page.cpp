// Writes the manual page from its template, putting in the synopsis, the options and the
// environment from the program's option table, so that the page tells of what the program
// takes. Usage: make_manual_page TEMPLATE OUTPUT
#include "app/option_table.h"
#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

using namespace rideo;

namespace {
// A name as roff prints it: its hyphens as minus signs, as man pages spell options.
std::string roff(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '-')
      escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// One word of a usage form, in the fonts of a synopsis: options bold, their values italic.
std::string synopsisWord(std::string_view word) {
  std::string before, after;
  while (word.starts_with('['))
    before += '[', word.remove_prefix(1);
  while (word.ends_with(']'))
    after += ']', word.remove_suffix(1);
  std::string core;
  if (word == "|") {
    core = "|";
  } else if (word.starts_with('-') || word.find('=') != std::string_view::npos) {
    const std::size_t equals = word.find('=');
    if (equals == std::string_view::npos)
      core = "\\fB" + roff(word) + "\\fR";
    else
      core = "\\fB" + roff(word.substr(0, equals + 1)) + "\\fI" +
             std::string(word.substr(equals + 1)) + "\\fR";
  } else {
    core = "\\fI" + std::string(word) + "\\fR";
  }
  return before + core + after;
}

std::string synopsis() {
  std::string text;
  for (const UsageRow& row : usageTable()) {
    if (!text.empty())
      text += ".br\n";
    text += "\\fBrideometrics\\fR";
    std::string_view form = row.form;
    while (!form.empty()) {
      const std::size_t end = std::min(form.find(' '), form.size());
      text += " " + synopsisWord(form.substr(0, end));
      form.remove_prefix(std::min(end + 1, form.size()));
    }
    text += "\n";
  }
  return text;
}

std::string manualHeading(const OptionRow& row) {
  if (!row.shortName.empty()) {
    if (row.value != OptionValue::None)
      throw std::logic_error("a short form with a value has no heading here");
    return ".BR " + roff(row.shortName) + " \", \" " + roff(row.name);
  }
  switch (row.value) {
  case OptionValue::None:
    break;
  case OptionValue::Next:
    return ".BI " + roff(row.name) + " \" " + std::string(row.valueName) + "\"";
  case OptionValue::Joined:
    return ".BI " + roff(row.name) + "= " + std::string(row.valueName);
  }
  return ".B " + roff(row.name);
}

std::string options() {
  std::string text;
  for (const OptionRow& row : optionTable())
    text += ".TP\n" + manualHeading(row) + "\n" + std::string(row.manual) + "\n";
  return text;
}

std::string environment() {
  std::string text;
  for (const EnvironmentRow& row : environmentTable()) {
    const std::string_view names = row.names;
    const std::size_t split = names.find(", ");
    text += ".TP\n";
    if (split == std::string_view::npos)
      text += ".B " + std::string(names);
    else
      text += ".BR " + std::string(names.substr(0, split)) + " \", \" " +
              std::string(names.substr(split + 2));
    text += "\n" + std::string(row.manual) + "\n";
  }
  return text;
}

std::string page(std::istream& in) {
  std::string text;
  bool synopsisIn = false, optionsIn = false, environmentIn = false;
  for (std::string line; std::getline(in, line);) {
    if (line == "@SYNOPSIS@")
      text += synopsis(), synopsisIn = true;
    else if (line == "@OPTIONS@")
      text += options(), optionsIn = true;
    else if (line == "@ENVIRONMENT@")
      text += environment(), environmentIn = true;
    else
      text += line + "\n";
  }
  if (!synopsisIn || !optionsIn || !environmentIn)
    throw std::runtime_error("the template lacks a line @SYNOPSIS@, @OPTIONS@ or @ENVIRONMENT@");
  return text;
}
} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_manual_page TEMPLATE OUTPUT\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1]);
    if (!in)
      throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text = page(in);
    // Whole or not at all, so that a failed run leaves no page for the next build to take.
    const std::filesystem::path output = argv[2];
    const std::filesystem::path partial = output.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out << text;
      out.close();
      if (!out)
        throw std::runtime_error("cannot write " + partial.string());
    }
    std::filesystem::rename(partial, output);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_manual_page: %s\n", error.what());
    return 1;
  }
  return 0;
}
