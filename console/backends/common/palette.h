#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace rideo {

struct Rgb {
  std::uint8_t r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The sixteen colours in PC order.
constexpr std::array<Rgb, 16> Palette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// Colour values (0 to 15) as bytes of red, green and blue, with an opaque alpha where asked.
inline std::vector<std::uint8_t> paletteBytes(const std::vector<std::uint8_t>& colours,
                                              bool withAlpha) {
  std::vector<std::uint8_t> out;
  out.reserve(colours.size() * (withAlpha ? 4 : 3));
  for (std::uint8_t c : colours) {
    const Rgb rgb = Palette[c & 15];
    out.insert(out.end(), {rgb.r, rgb.g, rgb.b});
    if (withAlpha)
      out.push_back(255);
  }
  return out;
}
} // namespace rideo
