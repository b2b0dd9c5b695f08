#include "console/image_block.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

namespace {
// A 10x2 block: rows of two bytes a plane, two bytes to a word, low byte first.
std::vector<std::int16_t> block() {
  std::vector<std::int16_t> words{10, 2};
  auto bytes = [&](int low, int high) {
    words.push_back(static_cast<std::int16_t>(high << 8 | low));
  };
  // Row 0: pixel 0 in plane 0, pixel 9 in planes 1 and 3.
  bytes(0x80, 0x00), bytes(0x00, 0x40), bytes(0x00, 0x00), bytes(0x00, 0x40);
  // Row 1: pixel 1 in all four planes.
  bytes(0x40, 0x00), bytes(0x40, 0x00), bytes(0x40, 0x00), bytes(0x40, 0x00);
  return words;
}

TEST(ImageBlock, ValuesComeFromTheFourPlanesOfTheirRow) {
  const auto words = block();
  ASSERT_TRUE(ImageBlock::sizeOf(words));
  EXPECT_EQ(ImageBlock::sizeOf(words)->width, 10);
  EXPECT_EQ(ImageBlock::sizeOf(words)->height, 2);
  const struct {
    int x, y, value;
  } cases[] = {{0, 0, 1}, {9, 0, 10}, {1, 0, 0}, {1, 1, 15}, {0, 1, 0}, {9, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(ImageBlock::valueAt(words, c.x, c.y), c.value) << c.x << "," << c.y;
}

TEST(ImageBlock, ABlockWithoutPixelsOrCutShortHasNoSize) {
  auto cutShort = block();
  cutShort.pop_back();
  const std::vector<std::vector<std::int16_t>> cases{{}, {10}, {0, 2, 0, 0}, {10, 0}, cutShort};
  for (const auto& words : cases)
    EXPECT_FALSE(ImageBlock::sizeOf(words)) << words.size();
  // Sizes are unsigned words: 65535 wide is wide, not negative.
  EXPECT_FALSE(ImageBlock::sizeOf(std::vector<std::int16_t>{-1, 1, 0}));
}
} // namespace
