#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/graphics_screen.h"
#include "screens/rider_frames.h"
#include "screens/workout_screen.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
// The failures a bad picture file may end in; any other is a fault of the program.
bool expected(const std::string& message) {
  return message == "Input past end of file" || message == "Overflow" ||
         message == "Illegal function call";
}

// Each fuzzing process works in a folder of its own, removed when it ends.
std::filesystem::path ownFolder;

void removeOwnFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(ownFolder, ignored);
}

void enterOwnFolder() {
  if (!ownFolder.empty())
    return;
  ownFolder = std::filesystem::temp_directory_path() /
              ("rideo-pictures-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(ownFolder);
  std::filesystem::current_path(ownFolder);
  std::atexit(removeOwnFolder);
}

struct Attached {
  explicit Attached(Backend& backend) { Devices::start(backend); }
  ~Attached() {
    Files::closeAll();
    Devices::stop();
  }
  Attached(const Attached&) = delete;
  Attached& operator=(const Attached&) = delete;
};

// The course positions a workout puts the frames at: its first and last steps and a few
// between, each drawn and erased as a quarter-step does.
constexpr float CourseY = 4;
constexpr float CoursePositions[] = {0.0f, 0.4f, 71.0f, 284.5f, 497.0f, 567.6f, 568.0f};

void rideAcross(const RiderFrames& frames) {
  for (float x : CoursePositions)
    for (const RiderFrame& frame : frames) {
      GraphicsScreen::putImage(x, CourseY, imageOf(frame), PutMode::Xor);
      GraphicsScreen::putImage(x, CourseY, imageOf(frame), PutMode::Xor);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  enterOwnFolder();
  {
    std::ofstream out("spinloge.pic", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  HeadlessBackend backend;
  Attached attached(backend);
  try {
    RiderFrames frames{};
    loadRiderFrames(frames[0], frames[1], frames[2], frames[3], 500);
    drawWorkoutScreen(42, 610, 0, frames);
    rideAcross(frames);
  } catch (const FatalError& error) {
    if (!expected(error.message)) {
      std::fprintf(stderr, "unexpected failure: %s\n", error.message.c_str());
      std::abort();
    }
  }
  return 0;
}
