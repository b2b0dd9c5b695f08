#include "console/backends/frame/frame_scaler.h"
#include <algorithm>
#include <cstring>

namespace rideo {

namespace {
constexpr int One = 256; // weights are in 1/256

using Tap = ScaleTap;

// For each shown index, the frame indices its footprint covers and how much of it each.
std::vector<std::vector<Tap>> tapsFor(int sourceLength, int shownLength) {
  std::vector<std::vector<Tap>> taps(static_cast<std::size_t>(shownLength));
  const long s = sourceLength, w = shownLength;
  for (long i = 0; i < w; ++i) {
    // In units of 1 / (s * w): shown i covers [i s, (i + 1) s), source j covers [j w, (j + 1) w).
    auto& list = taps[static_cast<std::size_t>(i)];
    int given = 0;
    for (long j = i * s / w; j < s && j * w < (i + 1) * s; ++j) {
      const long overlap = std::min((i + 1) * s, (j + 1) * w) - std::max(i * s, j * w);
      if (overlap <= 0)
        continue;
      const int weight = static_cast<int>(overlap * One / s);
      list.push_back({static_cast<int>(j), weight});
      given += weight;
    }
    auto largest = std::max_element(list.begin(), list.end(),
                                    [](const Tap& a, const Tap& b) { return a.weight < b.weight; });
    largest->weight += One - given;
  }
  return taps;
}

std::uint32_t blend(const std::uint32_t* row, const std::vector<Tap>& taps, int stride) {
  if (taps.size() == 1)
    return row[taps[0].source * stride];
  unsigned r = 0, g = 0, b = 0;
  for (const Tap& t : taps) {
    const std::uint32_t p = row[t.source * stride];
    r += ((p >> 16) & 0xFF) * static_cast<unsigned>(t.weight);
    g += ((p >> 8) & 0xFF) * static_cast<unsigned>(t.weight);
    b += (p & 0xFF) * static_cast<unsigned>(t.weight);
  }
  return 0xFF000000u | (r / One) << 16 | (g / One) << 8 | (b / One);
}
// Two rows mixed with one weight for the whole row: the common case of an enlargement.
void mixRows(const std::uint32_t* a, const std::uint32_t* b, int weightOfA, std::uint32_t* target,
             int width) {
  const auto bytes = static_cast<std::size_t>(width) * sizeof(std::uint32_t);
  if (std::memcmp(a, b, bytes) == 0) { // the doubled rows of the graphics page
    std::memcpy(target, a, bytes);
    return;
  }
  const auto wa = static_cast<std::uint32_t>(weightOfA);
  const std::uint32_t wb = One - wa;
  for (int x = 0; x < width; ++x) {
    if (a[x] == b[x]) {
      target[x] = a[x];
      continue;
    }
    const std::uint32_t redBlue = ((a[x] & 0xFF00FF) * wa + (b[x] & 0xFF00FF) * wb) >> 8;
    const std::uint32_t green = ((a[x] & 0x00FF00) * wa + (b[x] & 0x00FF00) * wb) >> 8;
    target[x] = 0xFF000000u | (redBlue & 0xFF00FF) | (green & 0x00FF00);
  }
}

// The shown row `y` from the across-scaled rows.
void shownRow(const std::uint32_t* across, ScaledFrame& out, int y) {
  const int width = out.width;
  const auto rowOf = [&](int source) { return across + static_cast<std::size_t>(source) * width; };
  const auto& taps = out.rows[static_cast<std::size_t>(y)];
  std::uint32_t* target = &out.pixels[static_cast<std::size_t>(y) * width];
  if (taps.size() == 1)
    std::memcpy(target, rowOf(taps[0].source),
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  else if (taps.size() == 2)
    mixRows(rowOf(taps[0].source), rowOf(taps[1].source), taps[0].weight, target, width);
  else
    for (int x = 0; x < width; ++x)
      target[x] = blend(across + x, taps, width);
}

// Frame row `y` across to the shown width, where its shown columns take from `span`.
void acrossRow(const Frame& frame, ScaledFrame& out, int y, ChangedSpan span = {0, Frame::Width}) {
  const std::uint32_t* source = &frame.pixels[static_cast<std::size_t>(y) * Frame::Width];
  std::uint32_t* target = &out.across[static_cast<std::size_t>(y) * out.width];
  for (int x = 0; x < out.width; ++x) {
    const auto& taps = out.columns[static_cast<std::size_t>(x)];
    if (taps.back().source >= span.first && taps.front().source <= span.last)
      target[x] = blend(source, taps, 1);
  }
}

bool sized(const ScaledFrame& out, int width, int height) {
  return out.width == width && out.height == height && !out.rows.empty();
}
} // namespace

namespace FrameScaler {
ShownRows scale(const Frame& frame, int width, int height, ScaledFrame& out) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!sized(out, width, height)) {
    out.columns = tapsFor(Frame::Width, width);
    out.rows = tapsFor(Frame::Height, height);
    out.across.resize(width == Frame::Width ? 0 : static_cast<std::size_t>(width) * Frame::Height);
    out.pixels.resize(static_cast<std::size_t>(width) * height);
    out.width = width;
    out.height = height;
  }
  // Across first, every frame row to the shown width; then down.
  const std::uint32_t* across = frame.pixels.data();
  if (width != Frame::Width) {
    for (int y = 0; y < Frame::Height; ++y)
      acrossRow(frame, out, y);
    across = out.across.data();
  }
  for (int y = 0; y < height; ++y)
    shownRow(across, out, y);
  return {0, height - 1};
}

ShownRows rescale(const Frame& frame, const std::vector<ChangedSpan>& changed, int width,
                  int height, ScaledFrame& out) {
  if (!sized(out, std::max(width, 1), std::max(height, 1)) ||
      changed.size() != static_cast<std::size_t>(Frame::Height))
    return scale(frame, width, height, out);
  const std::uint32_t* across = frame.pixels.data();
  if (out.width != Frame::Width) {
    for (int y = 0; y < Frame::Height; ++y)
      if (changed[static_cast<std::size_t>(y)].any())
        acrossRow(frame, out, y, changed[static_cast<std::size_t>(y)]);
    across = out.across.data();
  }
  ShownRows rows{out.height, -1};
  for (int y = 0; y < out.height; ++y) {
    const auto& taps = out.rows[static_cast<std::size_t>(y)];
    if (std::none_of(taps.begin(), taps.end(), [&](const ScaleTap& t) {
          return changed[static_cast<std::size_t>(t.source)].any();
        }))
      continue;
    shownRow(across, out, y);
    rows.first = std::min(rows.first, y);
    rows.last = y;
  }
  return rows;
}
} // namespace FrameScaler
} // namespace rideo
