/*
 * Turns palette pixels into kitty graphics escape sequences: the colours become RGB bytes, are
 * compressed with zlib, written as base64 and cut into chunks. The other functions write the
 * commands that delete one image or all of them.
 */
#include "console/backends/terminal/kitty_encoder.h"
#include "console/backends/common/palette.h"
#include <zlib.h>

namespace rideo {

namespace {
constexpr char Base64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string base64(const std::vector<std::uint8_t>& bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  // Three bytes make four characters, and missing bytes count as zero and show as "=": the single
  // byte 0xFF gives "/w==".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t a = bytes[i];
    const std::uint32_t b = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    const std::uint32_t c = i + 2 < bytes.size() ? bytes[i + 2] : 0;
    const std::uint32_t all = a << 16 | b << 8 | c;
    out += Base64[(all >> 18) & 63];
    out += Base64[(all >> 12) & 63];
    out += i + 1 < bytes.size() ? Base64[(all >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? Base64[all & 63] : '=';
  }
  return out;
}
} // namespace

namespace KittyEncoder {
std::string encode(const std::vector<std::uint8_t>& colours, int width, int height, int columns,
                   int rows, std::uint32_t id) {
  const std::vector<std::uint8_t> rgb = paletteBytes(colours, false);
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<std::uint8_t> packed(size);
  compress2(packed.data(), &size, rgb.data(), static_cast<uLong>(rgb.size()), Z_BEST_SPEED);
  // compress2 has lowered size from the worst-case bound to the bytes really written; the unused
  // tail must not be sent.
  packed.resize(size);
  const std::string data = base64(packed);

  std::string out;
  constexpr std::size_t Chunk = 4096; // the most one escape sequence may carry
  // Only the first chunk carries the image's keys; m=1 says more follows. 5000 characters go out
  // as 4096 with m=1, then 904 with m=0. Chunks before the last must hold a multiple of four
  // characters, as 4096 does.
  for (std::size_t at = 0; at < data.size() || at == 0; at += Chunk) {
    const bool last = at + Chunk >= data.size();
    out += "\x1b_G";
    if (at == 0)
      out += "a=T,f=24,o=z,q=2,C=1,i=" + std::to_string(id) + ",s=" + std::to_string(width) +
             ",v=" + std::to_string(height) + ",c=" + std::to_string(columns) +
             ",r=" + std::to_string(rows) + ",";
    out += last ? "m=0;" : "m=1;";
    out.append(data, at, Chunk);
    out += "\x1b\\";
    if (data.empty())
      break;
  }
  return out;
}

std::string deleteImage(std::uint32_t id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

std::string_view deleteAll() {
  return "\x1b_Ga=d,d=A,q=2\x1b\\";
}
} // namespace KittyEncoder
} // namespace rideo
