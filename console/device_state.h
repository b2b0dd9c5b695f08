#pragma once
#include "console/backend.h"
#include "console/key.h"
#include "console/screen.h"
#include "console/tone_queue.h"
#include <cstdint>
#include <deque>

// The state behind the console services; one per run, reset when a backend is attached.
struct GraphicsViewport {
  bool set = false;
  int left = 0, top = 0, right = Screen::Width - 1, bottom = Screen::Height - 1;
};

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
};

DeviceState& deviceState();
