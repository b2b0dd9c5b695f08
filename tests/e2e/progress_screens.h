#pragma once
#include "console/backend/screen.h"
#include "tests/e2e/program_run.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace rideo;

// A row of a screen as its character codes.
inline std::string screenRow(const Screen& s, int row) {
  std::string text;
  for (int c = 1; c <= Screen::Columns; ++c)
    text += static_cast<char>(s.cell(row, c).ch);
  return text;
}

// Whether the screen is the progress page: its title on row 1.
inline bool isProgressPage(const Screen& s) {
  return screenRow(s, 1).find("PROGRESS") != std::string::npos;
}

// F2 at the selection screen (the rider last ridden), then at slot 1's summary: the two
// progress pages as the run showed them.
inline std::vector<std::unique_ptr<Screen>> progressPagesOfBothPrompts(ProgramRun& p) {
  HeadlessBackend& b = p.backend;
  b.at(15), b.type("\r");
  b.at(20), b.press(Keys::function(2));
  b.at(21), b.type("q");
  b.at(22), b.type("1\r");
  b.at(30), b.press(Keys::function(2));
  b.at(31), b.type("q");
  b.at(32), b.type("x\r");
  std::vector<std::unique_ptr<Screen>> pages;
  b.onPresent = [&](const Screen& s) {
    if (isProgressPage(s) && (pages.empty() || pages.back()->version != s.version))
      pages.push_back(std::make_unique<Screen>(s));
  };
  EXPECT_TRUE(p.run()) << b.textDump();
  b.onPresent = nullptr;
  return pages;
}

// Whether the screen is the phones' pairing page.
inline bool isPairingPage(const Screen& s) {
  return screenRow(s, 1).find("PAIR A PHONE") != std::string::npos;
}
