#pragma once
#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"

// The console services attached to a headless backend for one test.
struct HeadlessRun {
  explicit HeadlessRun(LocalDateTime start = {2026, 12, 23, 10, 0, 0, 0}, bool interactive = true)
      : backend(start, interactive) {
    Devices::start(backend);
  }
  ~HeadlessRun() { Devices::stop(); }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;
  HeadlessBackend backend;
};
