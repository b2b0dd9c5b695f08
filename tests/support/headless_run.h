#pragma once
#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"
#include <string>

using namespace rideo;

// The console services attached to a headless backend for one test.
struct HeadlessRun {
  explicit HeadlessRun(LocalDateTime start = {2026, 12, 23, 10, 0, 0, 0}, bool interactive = true)
      : backend(start, interactive) {}
  HeadlessBackend backend;
  Devices::Attached attached{backend};

  // What the devices show now, presented as the next wait for a key would present it.
  const Screen& screen() {
    backend.present(Devices::screen());
    return backend.screen();
  }
  std::string row(int row) {
    screen();
    return backend.row(row);
  }
  std::string textDump() {
    screen();
    return backend.textDump();
  }
};
