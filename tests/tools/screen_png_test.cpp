#include "console/backends/sdl/frame_render.h"
#include "console/fatal.h"
#include "tests/support/test_paths.h"
#include "tools/screen_png.h"
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <zlib.h>

namespace {
std::uint32_t word(const std::vector<std::uint8_t>& data, std::size_t at) {
  return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
         std::uint32_t{data[at + 2]} << 8 | data[at + 3];
}

struct Chunk {
  std::string type;
  std::vector<std::uint8_t> data;
};

// Every chunk, each checked against its checksum.
std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png) {
  const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));
  std::vector<Chunk> out;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = word(png, at);
    Chunk chunk{std::string(png.begin() + at + 4, png.begin() + at + 8),
                {png.begin() + at + 8, png.begin() + at + 8 + length}};
    EXPECT_EQ(word(png, at + 8 + length), ::crc32(0, png.data() + at + 4, length + 4))
        << chunk.type;
    out.push_back(std::move(chunk));
    at += 12 + length;
  }
  return out;
}

// The RGB rows behind the IDAT chunk, each led by its filter byte.
std::vector<std::uint8_t> inflated(const Chunk& idat, std::size_t size) {
  std::vector<std::uint8_t> raw(size);
  uLongf got = size;
  EXPECT_EQ(::uncompress(raw.data(), &got, idat.data.data(), idat.data.size()), Z_OK);
  EXPECT_EQ(got, size);
  return raw;
}

TEST(ScreenPng, EncodesRowsOfRgb) {
  const std::vector<std::uint32_t> argb{0xFF102030, 0xFFFFFFFF, 0xFF000000,
                                        0xFFAA5500, 0xFF0000AA, 0xFF55FF55};
  const auto found = chunks(encodePng(3, 2, argb));
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0].type, "IHDR");
  EXPECT_EQ(found[0].data, (std::vector<std::uint8_t>{0, 0, 0, 3, 0, 0, 0, 2, 8, 2, 0, 0, 0}));
  EXPECT_EQ(found[1].type, "IDAT");
  EXPECT_EQ(inflated(found[1], 2 * (1 + 9)),
            (std::vector<std::uint8_t>{0, 0x10, 0x20, 0x30, 0xFF, 0xFF, 0xFF, 0,    0,    0,
                                       0, 0xAA, 0x55, 0,    0,    0,    0xAA, 0x55, 0xFF, 0x55}));
  EXPECT_EQ(found[2].type, "IEND");
  EXPECT_TRUE(found[2].data.empty());
}

TEST(ScreenPng, WritesTheScreenAsTheWindowDrawsIt) {
  Screen screen;
  screen.mode = DisplayMode::Graphics;
  screen.background = 5;
  screen.pixel(639, 199) = 14;
  const auto path = TestPaths::freshFolder("screen_png") / "shot.png";
  writeScreenPng(screen, path);

  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(in), {}};
  const auto found = chunks(png);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(word(found[0].data, 0), 640u);
  EXPECT_EQ(word(found[0].data, 4), 400u);
  const std::size_t stride = 1 + 3 * 640;
  const auto raw = inflated(found[1], 400 * stride);
  const Frame frame = FrameRender::render(screen);
  for (int y = 0; y < 400; ++y) {
    ASSERT_EQ(raw[y * stride], 0);
    for (int x = 0; x < 640; ++x) {
      const Rgb c = rgbOf(frame.at(x, y));
      const std::size_t at = y * stride + 1 + 3 * x;
      ASSERT_EQ((Rgb{raw[at], raw[at + 1], raw[at + 2]}), c) << x << "," << y;
    }
  }
  EXPECT_EQ(rgbOf(frame.at(639, 399)), Palette[14]);
  EXPECT_EQ(rgbOf(frame.at(0, 0)), Palette[5]);
}

TEST(ScreenPng, AnUnwritablePathIsFatal) {
  const auto path = TestPaths::freshFolder("screen_png_missing") / "no" / "such" / "shot.png";
  try {
    writeScreenPng(Screen{}, path);
    FAIL() << "no failure";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.message, "Path/File access error");
  }
}
} // namespace
