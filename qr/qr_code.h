#pragma once
#include <string_view>
#include <vector>

namespace rideo {

// A QR code as its square of modules, row by row, true for a dark one; the quiet zone
// around it is the drawer's.
struct QrCode {
  static constexpr int QuietZone = 4; // modules of light on every side, as readers need
  int size = 0;
  std::vector<bool> modules;
  bool dark(int row, int column) const { return modules[row * size + column]; }
};

// The code of `text` as bytes, in the smallest version that holds it at level M (a
// seventh of the code may be lost); throws std::runtime_error when none does.
QrCode qrCodeOf(std::string_view text);
} // namespace rideo
