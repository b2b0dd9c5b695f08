#include "console/backends/headless/headless_backend.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/files.h"
#include "console/graphics_screen.h"
#include "screens/course_geometry.h"
#include "screens/rider_frames.h"
#include "screens/workout_screen.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

using namespace rideo;

namespace {
// The failures a bad picture file may end in; any other is a fault of the program.
bool expected(const std::string& message) {
  return message == "Input past end of file" || message == "Overflow" ||
         message == "Illegal function call";
}

// The picture file lives in a folder of this process's own for one input (libFuzzer ends
// without running exit handlers). The fuzzer's own paths are relative to where it started,
// so only the load runs inside.
struct PictureFolder {
  explicit PictureFolder(std::string_view bytes)
      : path(std::filesystem::temp_directory_path() /
             ("rideo-pictures-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path);
    std::ofstream out(path / "spinloge.pic", std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~PictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  PictureFolder(const PictureFolder&) = delete;
  PictureFolder& operator=(const PictureFolder&) = delete;
  std::filesystem::path path;
};

struct Inside {
  explicit Inside(const std::filesystem::path& folder) : previous(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~Inside() { std::filesystem::current_path(previous); }
  Inside(const Inside&) = delete;
  Inside& operator=(const Inside&) = delete;
  std::filesystem::path previous;
};

// The course positions a workout puts the frames at: its first and last steps and a few
// between, each drawn and erased as a quarter-step does.
constexpr float CoursePositions[] = {0.0f, 0.4f, 71.0f, 284.5f, 497.0f, 567.6f, CourseLength};

void rideAcross(const RiderFrames& frames) {
  for (float x : CoursePositions)
    for (const RiderFrame& frame : frames) {
      GraphicsScreen::putImage(x, CourseY, imageOf(frame), PutMode::Xor);
      GraphicsScreen::putImage(x, CourseY, imageOf(frame), PutMode::Xor);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const PictureFolder folder(std::string_view(reinterpret_cast<const char*>(data), size));
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  try {
    RiderFrames frames{};
    {
      const Inside inside(folder.path);
      loadRiderFrames(frames[0], frames[1], frames[2], frames[3], WordsPerFrame);
    }
    drawWorkoutScreen(CourseStart, CourseFinish, 0, frames);
    rideAcross(frames);
  } catch (const FatalError& error) {
    if (!expected(error.message)) {
      std::fprintf(stderr, "unexpected failure: %s\n", error.message.c_str());
      std::abort();
    }
  }
  return 0;
}
