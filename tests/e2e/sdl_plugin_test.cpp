#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <thread>

// SDL comes with the plugin beside the program, loaded only by a process that uses it:
// the window program, and the terminal program's sound helper, which never outlives it.
namespace {
std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The state letter and parent from /proc/<pid>/stat; nothing once the process is gone.
struct ProcessStat {
  char state = '?';
  pid_t parent = 0;
};

std::optional<ProcessStat> statOf(pid_t pid) {
  const std::string text = readText("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = text.rfind(')');
  if (close == std::string::npos)
    return std::nullopt;
  std::istringstream rest(text.substr(close + 1));
  ProcessStat stat;
  rest >> stat.state >> stat.parent;
  return stat;
}

std::vector<pid_t> childrenOf(pid_t parent) {
  std::vector<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const pid_t pid = std::stoi(name);
    if (auto stat = statOf(pid); stat && stat->parent == parent && stat->state != 'Z')
      children.push_back(pid);
  }
  return children;
}

bool maps(pid_t pid, std::string_view library) {
  return readText("/proc/" + std::to_string(pid) + "/maps").find(library) != std::string::npos;
}

bool ended(pid_t pid) {
  auto stat = statOf(pid);
  return !stat || stat->state == 'Z' || stat->state == 'X';
}

template <typename Condition> bool soon(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

enum class Ending { Exit, Kill };

TEST(SdlPlugin, TheTerminalsSoundHelperHoldsSdlAndEndsWithTheProgram) {
  for (Ending ending : {Ending::Exit, Ending::Kill}) {
    SCOPED_TRACE(ending == Ending::Exit ? "exit" : "kill");
    PtyLaunch launch{TestPaths::freshFolder("sound-helper"), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}};
    std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
    PtySession s(launch);
    ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
    std::vector<pid_t> helpers;
    ASSERT_TRUE(soon([&] { return (helpers = childrenOf(s.pid)).size() == 1; }));
    const pid_t helper = helpers[0];
    // The sound opens after the first frame.
    EXPECT_TRUE(soon([&] { return maps(helper, "libSDL2"); }));
    EXPECT_FALSE(maps(s.pid, "libSDL2"));
    EXPECT_FALSE(maps(s.pid, "rideometrics-sdl.so"));

    if (ending == Ending::Exit) {
      s.type("\r");
      ASSERT_TRUE(s.waitForText(" Select User - "));
      s.type("1\r");
      ASSERT_TRUE(s.waitForText("SELECTION:"));
      s.type("X\r");
    } else {
      s.signal(SIGKILL);
    }
    ASSERT_TRUE(s.waitEnd());
    EXPECT_TRUE(soon([&] { return ended(helper); })) << "the helper outlived the program";
  }
}

TEST(SdlPlugin, TheWindowComesFromThePlugin) {
  PtyLaunch launch{TestPaths::freshFolder("window-plugin"), {"SDL_VIDEODRIVER=dummy"}};
  launch.inputFromNull = true;
  launch.outputToPipes = true;
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  // Without the window the program would end at once: it has no terminal either.
  EXPECT_TRUE(soon([&] { return maps(s.pid, "rideometrics-sdl.so") && maps(s.pid, "libSDL2"); }));
  s.pump(Millis(300));
  EXPECT_FALSE(s.ended);
  EXPECT_TRUE(s.standardError.empty()) << s.standardError;
  s.signal(SIGKILL);
  EXPECT_TRUE(s.waitEnd());
}

TEST(SdlPlugin, TheTerminalsTonesReachTheAudioDevice) {
  PtyLaunch launch{TestPaths::freshFolder("sound-disk"), {}};
  const std::filesystem::path samples = launch.folder / "samples.raw";
  launch.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + samples.string()};
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  // The health warning comes with its warble.
  ASSERT_TRUE(s.waitForText("IMPORTANT WARNING"));
  auto sounded = [&] {
    std::ifstream in(samples, std::ios::binary);
    std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return std::count_if(bytes.begin(), bytes.end(), [](char b) { return b != 0; }) > 1000;
  };
  EXPECT_TRUE(soon(sounded));
  s.signal(SIGKILL);
  EXPECT_TRUE(s.waitEnd());
}
} // namespace
