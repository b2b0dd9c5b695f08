#include "console/backends/frame/frame_scaler.h"
#include <algorithm>
#include <climits>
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

// Shown columns `from` to `to` of shown row `y`, from the across-scaled rows.
void shownRow(const std::uint32_t* across, ScaledFrame& out, int y, int from, int to) {
  const int width = out.width, count = to - from + 1;
  const auto rowOf = [&](int source) {
    return across + static_cast<std::size_t>(source) * width + from;
  };
  const auto& taps = out.rows[static_cast<std::size_t>(y)];
  std::uint32_t* target = &out.pixels[static_cast<std::size_t>(y) * width + from];
  if (taps.size() == 1)
    std::memcpy(target, rowOf(taps[0].source),
                static_cast<std::size_t>(count) * sizeof(std::uint32_t));
  else if (taps.size() == 2)
    mixRows(rowOf(taps[0].source), rowOf(taps[1].source), taps[0].weight, target, count);
  else
    for (int x = from; x <= to; ++x)
      target[x - from] = blend(across + x, taps, width);
}

// Shown columns, first to last; none when first > last.
struct Columns {
  int first = INT_MAX, last = -1;
  bool any() const { return first <= last; }
};

// The shown columns whose footprint takes from the frame columns of `span`.
Columns shownColumns(const ScaledFrame& out, ChangedSpan span) {
  const auto& columns = out.columns;
  const auto first = std::partition_point(columns.begin(), columns.end(), [&](const auto& taps) {
    return taps.back().source < span.first;
  });
  const auto end = std::partition_point(
      first, columns.end(), [&](const auto& taps) { return taps.front().source <= span.last; });
  return {static_cast<int>(first - columns.begin()), static_cast<int>(end - columns.begin()) - 1};
}

// Frame row `y` across to the shown width, at the shown columns `shown`.
void acrossRow(const Frame& frame, ScaledFrame& out, int y, Columns shown) {
  const std::uint32_t* source = &frame.pixels[static_cast<std::size_t>(y) * Frame::Width];
  std::uint32_t* target = &out.across[static_cast<std::size_t>(y) * out.width];
  for (int x = shown.first; x <= shown.last; ++x)
    target[x] = blend(source, out.columns[static_cast<std::size_t>(x)], 1);
}

bool sized(const ScaledFrame& out, int width, int height) {
  return out.width == width && out.height == height && !out.rows.empty();
}
} // namespace

namespace FrameScaler {
std::vector<ShownArea> scale(const Frame& frame, int width, int height, ScaledFrame& out) {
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
      acrossRow(frame, out, y, {0, width - 1});
    across = out.across.data();
  }
  for (int y = 0; y < height; ++y)
    shownRow(across, out, y, 0, width - 1);
  return {{0, 0, width, height}};
}

std::vector<ShownArea> rescale(const Frame& frame, const std::vector<ChangedSpan>& changed,
                               int width, int height, ScaledFrame& out) {
  if (!sized(out, std::max(width, 1), std::max(height, 1)) ||
      changed.size() != static_cast<std::size_t>(Frame::Height))
    return scale(frame, width, height, out);
  // The shown columns each changed frame row makes, worked out once.
  std::vector<Columns> shown(changed.size());
  for (std::size_t y = 0; y < changed.size(); ++y)
    if (changed[y].any())
      shown[y] = shownColumns(out, changed[y]);
  const std::uint32_t* across = frame.pixels.data();
  if (out.width != Frame::Width) {
    for (int y = 0; y < Frame::Height; ++y)
      if (changed[static_cast<std::size_t>(y)].any())
        acrossRow(frame, out, y, shown[static_cast<std::size_t>(y)]);
    across = out.across.data();
  }
  std::vector<ShownArea> areas;
  Columns band; // the columns of the run of rows now open
  int bandTop = -1;
  const auto close = [&](int end) {
    if (bandTop >= 0)
      areas.push_back({band.first, bandTop, band.last - band.first + 1, end - bandTop});
    bandTop = -1;
    band = {};
  };
  for (int y = 0; y < out.height; ++y) {
    Columns columns;
    for (const ScaleTap& t : out.rows[static_cast<std::size_t>(y)]) {
      const Columns& from = shown[static_cast<std::size_t>(t.source)];
      columns.first = std::min(columns.first, from.first);
      columns.last = std::max(columns.last, from.last);
    }
    if (!columns.any()) {
      close(y);
      continue;
    }
    shownRow(across, out, y, columns.first, columns.last);
    if (bandTop < 0)
      bandTop = y;
    band.first = std::min(band.first, columns.first);
    band.last = std::max(band.last, columns.last);
  }
  close(out.height);
  return areas;
}
} // namespace FrameScaler
} // namespace rideo
