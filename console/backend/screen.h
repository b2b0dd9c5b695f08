#pragma once
#include <array>
#include <cstdint>

namespace rideo {

enum class DisplayMode : std::uint8_t { Text, Graphics };

struct Cell {
  std::uint8_t ch = ' '; // code page 437 character code
  std::uint8_t fg = 7;   // text mode 0 to 31 (16 to 31 blink), graphics mode 0 to 15
  std::uint8_t bg = 0;   // text mode 0 to 7; unused in the graphics mode
  bool graphic = false;  // graphics mode: pixels were drawn over it after its last character
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Everything a backend needs to show: plain data owned by the console services.
struct Screen {
  static constexpr int Rows = 25;
  static constexpr int Columns = 80;
  static constexpr int Width = 640;
  static constexpr int Height = 200;

  DisplayMode mode = DisplayMode::Text;
  std::array<Cell, Rows * Columns> cells{};
  std::array<std::uint8_t, Width * Height> pixels{}; // graphics mode: values 0 to 15
  std::uint8_t background = 0; // graphics mode: the colour pixel value 0 shows
  int cursorRow = 1;           // 1 to 25
  int cursorColumn = 1;        // 1 to 81 (81: wrap pending)
  bool cursorVisible = false;  // shown while a line is entered
  std::uint64_t version = 0;   // changes whenever anything above changes

  Cell& cell(int row, int column) { return cells[(row - 1) * Columns + (column - 1)]; }
  const Cell& cell(int row, int column) const { return cells[(row - 1) * Columns + (column - 1)]; }
  std::uint8_t& pixel(int x, int y) { return pixels[y * Width + x]; }
  std::uint8_t pixel(int x, int y) const { return pixels[y * Width + x]; }
};
} // namespace rideo
