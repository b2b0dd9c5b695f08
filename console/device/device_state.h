#pragma once
#include "console/backend/backend.h"
#include "console/backend/key.h"
#include "console/backend/screen.h"
#include "console/device/tone_queue.h"
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

namespace rideo {

struct GraphicsViewport {
  bool set = false;
  int left = 0, top = 0, right = Screen::Width - 1, bottom = Screen::Height - 1;
};

// The one file of fixed-length records that may be open.
struct OpenRecordFile {
  int descriptor = -1;
  std::size_t recordLength = 0;
  std::string name;
  bool written = false;
  bool created = false;
};

// The number file is small and read only from the start, so it is read whole at open.
struct OpenNumberFile {
  bool open = false;
  std::string bytes;
  std::size_t position = 0;
};

// The state behind the console services; one per run, owned by Devices and reset when a
// backend is attached.
struct DeviceState {
  Backend* backend = nullptr;
  Screen screen;
  int viewTop = 1;
  int viewBottom = 24;
  int foreground = 7;
  int background = 0;
  GraphicsViewport viewport;
  std::deque<Key> keys;         // the keyboard buffer
  std::uint64_t keyPresses = 0; // every press seen, modifiers alone included
  ToneQueue tones;
  OpenRecordFile recordFile;
  OpenNumberFile numberFile;
  // Of the last fatal report or break; kept without allocating, for a report of no memory.
  std::array<char, 192> reportLine{};
};
} // namespace rideo
