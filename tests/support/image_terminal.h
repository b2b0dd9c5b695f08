/*
 * Replays terminal output into a pixel grid of 80 by 25 cells, so a test can compare what an image
 * looks like once placed. show() walks the bytes and keeps a cursor. It hands sixel sequences to
 * SixelDecoder and gathers kitty chunks itself, and both end in put(), which paints at the
 * cursor's cell. The grid, the image count and the id lists add up over several show() calls,
 * while the cursor and a half-received kitty image last for one call.
 */
#pragma once
#include "tests/support/sixel_decoder.h"
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

// The pixels a terminal with images would show after our output: sixel and kitty images
// put at the cursor's cell, everything else only moves the cursor. Pixels no image set
// stay -1.
struct ImageTerminal {
  int cellWidth = 0;
  int cellHeight = 0;
  // The sizes and the grid are computed from the cell size, so the cell fields must stay declared
  // first: members initialise in declaration order.
  int width = 80 * cellWidth;
  int height = 25 * cellHeight;
  std::vector<std::int32_t> pixels =
      std::vector<std::int32_t>(static_cast<std::size_t>(width) * height, -1);
  int images = 0;                     // images seen so far
  int lastRightColumn = 0;            // the last image's right-most cell column
  std::vector<std::uint32_t> deleted; // kitty image ids deleted
  std::vector<std::uint32_t> placed;  // kitty image ids placed, each with C=1 and q=2

  ImageTerminal(int cw, int ch) : cellWidth(cw), cellHeight(ch) {}
  std::int32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }

  // Row and column count from 1. Pixels beyond the right or bottom edge are dropped, and negative
  // ones leave what was there, but the image counts in either case.
  void put(int row, int column, int w, int h, const std::vector<std::int32_t>& image) {
    ++images;
    // Rounds up to whole cells: 17 pixels at column 3 with 8-pixel cells take 3 columns, so the
    // last is 5.
    lastRightColumn = column + (w + cellWidth - 1) / cellWidth - 1;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int px = (column - 1) * cellWidth + x, py = (row - 1) * cellHeight + y;
        const std::int32_t c = image[static_cast<std::size_t>(y) * w + x];
        if (px < width && py < height && c >= 0)
          pixels[static_cast<std::size_t>(py) * width + px] = c;
      }
  }

  static std::vector<std::uint8_t> base64(std::string_view text) {
    std::vector<std::uint8_t> out;
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
      int v = c >= 'A' && c <= 'Z'   ? c - 'A'
              : c >= 'a' && c <= 'z' ? c - 'a' + 26
              : c >= '0' && c <= '9' ? c - '0' + 52
              : c == '+'             ? 62
              : c == '/'             ? 63
                                     : -1;
      // Padding and line breaks carry no bits.
      if (v < 0)
        continue;
      value = value << 6 | static_cast<unsigned>(v);
      bits += 6;
      if (bits >= 8) {
        bits -= 8;
        // The cast keeps the low eight bits, so older bits left in value do no harm. "TQ==" gives
        // 19 and 16, value 1232 with 12 bits; shifted by 4 that is 77, and the 4 spare bits are
        // never written.
        out.push_back(static_cast<std::uint8_t>(value >> bits));
      }
    }
    return out;
  }

  // The number after `name=` in a comma-separated list, or -1 when the key is absent. Items are
  // compared from their start, so "s" in "a=T,s=16" finds 16. The value must be a number, as stoi
  // throws otherwise.
  static int key(std::string_view control, std::string_view name) {
    const std::string k = std::string(name) + "=";
    for (std::size_t at = 0; at < control.size();) {
      std::size_t end = control.find(',', at);
      if (end == std::string_view::npos)
        end = control.size();
      std::string_view item = control.substr(at, end - at);
      if (item.substr(0, k.size()) == k)
        return std::stoi(std::string(item.substr(k.size())));
      at = end + 1;
    }
    return -1;
  }

  void show(std::string_view out) {
    int row = 1, column = 1;
    std::size_t i = 0;
    // These outlive one sequence because an image may come in several chunks, and later chunks
    // need not repeat its size, format or place.
    std::vector<std::uint8_t> kittyData;
    int kittyW = 0, kittyH = 0, kittyRow = 1, kittyColumn = 1, kittyFormat = 32;
    bool kittyPacked = false;
    while (i < out.size()) {
      if (out.compare(i, 2, "\x1b[") == 0) {
        std::size_t end = i + 2;
        // A control sequence runs to its first byte from 0x40 to 0x7E. Only H has an effect here:
        // "5;10" goes to row 5, column 10, and no semicolon means the top left.
        while (end < out.size() && !(out[end] >= 0x40 && out[end] <= 0x7E))
          ++end;
        if (end < out.size() && out[end] == 'H') {
          std::string args(out.substr(i + 2, end - i - 2));
          std::size_t semi = args.find(';');
          row = semi == std::string::npos ? 1 : std::stoi(args.substr(0, semi));
          column = semi == std::string::npos ? 1 : std::stoi(args.substr(semi + 1));
        }
        i = end + 1;
      } else if (out.compare(i, 2, "\x1bP") == 0) {
        std::size_t end = out.find("\x1b\\", i);
        // The slice keeps the closing ESC \, without which the decoder returns nothing.
        if (auto image = SixelDecoder::decode(out.substr(i, end + 2 - i)))
          put(row, column, image->width, image->height, image->pixels);
        i = end + 2;
      } else if (out.compare(i, 3, "\x1b_G") == 0) {
        std::size_t end = out.find("\x1b\\", i);
        std::string_view body = out.substr(i + 3, end - i - 3);
        std::size_t semi = body.find(';');
        std::string_view control = body.substr(0, semi);
        std::string_view payload = semi == std::string_view::npos ? "" : body.substr(semi + 1);
        if (control.find("a=T") != std::string_view::npos) {
          kittyW = key(control, "s");
          kittyH = key(control, "v");
          kittyFormat = key(control, "f");
          kittyPacked = control.find("o=z") != std::string_view::npos;
          kittyRow = row;
          kittyColumn = column;
          kittyData.clear();
          if (key(control, "C") == 1 && key(control, "q") == 2)
            placed.push_back(static_cast<std::uint32_t>(key(control, "i")));
        } else if (control.find("a=d") != std::string_view::npos) {
          deleted.push_back(static_cast<std::uint32_t>(key(control, "i")));
        }
        // Each chunk is whole base64 of its own.
        const std::vector<std::uint8_t> bytes = base64(payload);
        kittyData.insert(kittyData.end(), bytes.begin(), bytes.end());
        // Drawing waits for an explicit m=0; a missing m reads as -1 and draws nothing.
        if (key(control, "m") == 0) {
          const std::size_t step = kittyFormat == 24 ? 3 : 4;
          std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kittyW) * kittyH * step);
          if (kittyPacked) {
            // On input the size is the room in the buffer, known from the image's width and
            // height. If unpacking fails the image stays all -1, yet put() still counts it.
            uLongf size = static_cast<uLongf>(pixels.size());
            if (uncompress(pixels.data(), &size, kittyData.data(),
                           static_cast<uLong>(kittyData.size())) != Z_OK)
              pixels.clear();
          } else {
            pixels = kittyData;
          }
          std::vector<std::int32_t> image(static_cast<std::size_t>(kittyW) * kittyH, -1);
          // Alpha is ignored, and data that ends early leaves the remaining pixels at -1.
          for (std::size_t p = 0; p < image.size() && p * step + 2 < pixels.size(); ++p)
            image[p] = pixels[p * step] << 16 | pixels[p * step + 1] << 8 | pixels[p * step + 2];
          put(kittyRow, kittyColumn, kittyW, kittyH, image);
        }
        i = end + 2;
      } else {
        // Plain text does not advance the cursor, so an image lands where the last H put it.
        ++i;
      }
    }
  }
};
