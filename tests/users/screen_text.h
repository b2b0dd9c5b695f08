#pragma once
#include "console/glyphs/cp437.h"
#include <string>
#include <string_view>

using namespace rideo;

// A screen row as the headless backend gives it: 80 columns, code page 437 shown as UTF-8.
inline std::string rowOf(std::string_view codes) {
  std::string row(codes);
  row.resize(80, ' ');
  return Cp437::toUtf8(row);
}

// Two items, the right one starting in column 40.
inline std::string rowOf(std::string_view left, std::string_view right) {
  std::string row(left);
  row.resize(39, ' ');
  row += right;
  return rowOf(row);
}

inline std::string blankRow() {
  return rowOf("");
}
