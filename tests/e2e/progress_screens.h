#pragma once
#include "console/backend/screen.h"
#include <string>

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

// Whether the screen is the phones' pairing page.
inline bool isPairingPage(const Screen& s) {
  return screenRow(s, 1).find("PAIR A PHONE") != std::string::npos;
}
