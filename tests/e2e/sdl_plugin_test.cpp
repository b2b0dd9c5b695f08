#include "tests/e2e/pty_session.h"
#include "tests/support/other_build.h"
#include "tests/support/test_paths.h"
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

// SDL comes with the plugin beside the program, loaded only for the window; the terminal's
// sound is ALSA's, in a plugin of its own loaded once the first frame is out and only where
// sound can play.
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

bool maps(pid_t pid, std::string_view library) {
  return readText("/proc/" + std::to_string(pid) + "/maps").find(library) != std::string::npos;
}

template <typename Condition> bool soon(Condition condition) {
  for (int i = 0; i < 1000; ++i) {
    if (condition())
      return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool hasChildren(pid_t parent) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    if (auto stat = statOf(std::stoi(name)); stat && stat->parent == parent)
      return true;
  }
  return false;
}

void exitFromTheTitle(PtySession& s) {
  s.type("\r");
  ASSERT_TRUE(s.waitForText(" Select User - "));
  s.type("1\r");
  ASSERT_TRUE(s.waitForText("SELECTION:"));
  s.type("X\r");
  auto end = s.waitEnd();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->code, 0);
}

// No picture file: the program ends in its report, at a key, while `stalled` still opens.
void endsInTheReportDespite(const PtyLaunch& launch, const char* stalled) {
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.pump(Millis(400)); // a key in the report's first moment is not yet its answer
  s.type("x");
  const auto end = s.waitEnd(Millis(5000));
  ASSERT_TRUE(end) << "the end waited for " << stalled;
  EXPECT_EQ(end->code, 1);
  EXPECT_NE(s.standardError.find("File not found in module SPINLOGE"), std::string::npos)
      << s.standardError;
}

// ALSA's default device as a configuration of its own names it.
std::string alsaConfig(const std::filesystem::path& folder, const std::string& pcm) {
  const std::filesystem::path file = folder / "alsa.conf";
  std::ofstream(file) << "pcm.!default " << pcm << "\n";
  return "ALSA_CONFIG_PATH=" + file.string();
}

std::string fileDevice(const std::filesystem::path& samples) {
  return "{ type file slave.pcm { type null } file \"" + samples.string() + "\" format raw }";
}

TEST(SoundPlugin, TheTerminalsSoundLoadsAlsaAloneAfterTheFirstFrame) {
  PtyLaunch launch{TestPaths::freshFolder("terminal-sound")};
  launch.environment = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8",
                        alsaConfig(launch.folder, fileDevice(launch.folder / "samples.raw"))};
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  EXPECT_TRUE(soon([&] { return maps(s.pid, "libasound"); }));
  EXPECT_TRUE(maps(s.pid, "rideometrics-alsa.so"));
  EXPECT_FALSE(maps(s.pid, "libSDL2"));
  EXPECT_FALSE(maps(s.pid, "rideometrics-sdl.so"));
  EXPECT_FALSE(hasChildren(s.pid)) << "the sound plays in the program's own process";
  exitFromTheTitle(s);
}

TEST(SoundPlugin, WhereNoSoundCanPlayTheTerminalMapsNoSoundLibrary) {
  if (std::filesystem::exists("/dev/snd") || std::filesystem::exists("/etc/asound.conf") ||
      std::filesystem::exists("/etc/alsa/conf.d"))
    GTEST_SKIP() << "this machine has sound";
  PtyLaunch launch{TestPaths::freshFolder("terminal-no-sound")};
  launch.environment = {"HOME=" + launch.folder.string()};
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
  ASSERT_TRUE(s.waitForText("IMPORTANT WARNING"));
  s.pump(Millis(300));
  EXPECT_FALSE(maps(s.pid, "libasound"));
  EXPECT_FALSE(maps(s.pid, "rideometrics-alsa.so"));
  EXPECT_FALSE(maps(s.pid, "libSDL2"));
  s.signal(SIGKILL);
  EXPECT_TRUE(s.waitEnd());
}

// A copy of the program in `folder`, beside it the plugin `file` from another build or
// nothing; what the program is to say of the plugin.
std::string programWithout(const std::filesystem::path& folder, const std::string& file,
                           bool fromAnotherBuild) {
  std::filesystem::copy_file(RIDEO_BINARY, folder / "rideometrics");
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
  if (!fromAnotherBuild)
    return file + " is neither in " + folder.string() + "/ nor in " +
           (folder.parent_path() / "lib/rideometrics/").string();
  const std::string other = OtherBuild::identity(OtherBuild::Difference::Hash);
  OtherBuild::copyPlugin(file, folder / file, other);
  return (folder / file).string() + " is from another build (its build: " + other +
         "; the program's: " + PluginFile::ThisBuild + ")";
}

// Each a test of its own, as each waits for the title.
class WithoutThePlugin : public testing::TestWithParam<bool> {};
std::string pluginCase(const testing::TestParamInfo<bool>& info) {
  return info.param ? "OneOfAnotherBuild" : "NoneAtAll";
}

TEST_P(WithoutThePlugin, TheTerminalRunsSilentlyAndSaysWhyOnce) {
  const bool fromAnotherBuild = GetParam();
  PtyLaunch launch{TestPaths::freshFolder("no-plugin")};
  const std::string why = programWithout(launch.folder, "rideometrics-alsa.so", fromAnotherBuild);
  launch.program = launch.folder / "rideometrics";
  launch.environment = {alsaConfig(launch.folder, "{ type null }")};
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  // Tried once the first frame is out: a plugin refused is closed again.
  s.pump(Millis(fromAnotherBuild ? 1000 : 200));
  EXPECT_FALSE(maps(s.pid, "libasound"));
  exitFromTheTitle(s);
  // Told after the terminal is back, so the screen never shows it.
  const std::size_t told = s.output.find("rideometrics: no sound: " + why + "\r\n");
  ASSERT_NE(told, std::string::npos) << s.output;
  EXPECT_EQ(s.output.find("rideometrics-alsa.so", told + 1 + s.output.substr(told).find('\n')),
            std::string::npos);
  EXPECT_GT(told, s.output.rfind("\x1b[?1049l"));
}

// Without the window's plugin, or with one of another build, the ride is in the terminal,
// told why before the terminal takes the screen.
TEST_P(WithoutThePlugin, TheRideIsInTheTerminalWithoutAWindowAndSaysWhy) {
  const bool fromAnotherBuild = GetParam();
  PtyLaunch launch{TestPaths::freshFolder("no-window-plugin")};
  const std::string why = programWithout(launch.folder, "rideometrics-sdl.so", fromAnotherBuild);
  launch.program = launch.folder / "rideometrics";
  launch.environment = {"SDL_VIDEODRIVER=dummy", alsaConfig(launch.folder, "{ type null }")};
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  const std::size_t told = s.output.find("rideometrics: no window: " + why + "\r\n");
  ASSERT_NE(told, std::string::npos) << s.output;
  EXPECT_LT(told, s.output.find("\x1b[?1049h"));
  EXPECT_FALSE(maps(s.pid, "libSDL2"));
  exitFromTheTitle(s);
}

INSTANTIATE_TEST_SUITE_P(Plugins, WithoutThePlugin, testing::Bool(), pluginCase);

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

TEST(SoundPlugin, TheTerminalsTonesReachTheAudioDevice) {
  PtyLaunch launch{TestPaths::freshFolder("sound-file"), {}};
  const std::filesystem::path samples = launch.folder / "samples.raw";
  launch.environment = {alsaConfig(launch.folder, fileDevice(samples))};
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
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

TEST(SoundPlugin, TheSoundLibrarysComplaintsStayOffTheTerminal) {
  // ALSA without its configuration fails to open and would say why on standard error.
  PtyLaunch launch{TestPaths::freshFolder("alsa-complaint")};
  launch.environment = {"ALSA_CONFIG_PATH=/nonexistent/alsa.conf"};
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
  ASSERT_TRUE(s.waitForText("IMPORTANT WARNING"));
  s.pump(Millis(500));
  EXPECT_TRUE(maps(s.pid, "libasound"));
  std::string seen = s.output;
  std::transform(seen.begin(), seen.end(), seen.begin(), [](char c) { return std::tolower(c); });
  EXPECT_EQ(seen.find("alsa"), std::string::npos) << s.output;
  s.signal(SIGKILL);
  EXPECT_TRUE(s.waitEnd());
}

TEST(SoundPlugin, AStalledSoundDeviceHoldsNeitherAKeyNorTheReport) {
  // No picture file: the program ends in its report while the sound device is still
  // opening, on a pipe that nobody reads.
  PtyLaunch launch{TestPaths::freshFolder("stalled-sound")};
  const std::filesystem::path fifo = launch.folder / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  launch.environment = {alsaConfig(launch.folder, fileDevice(fifo))};
  launch.errorToPipe = true;
  endsInTheReportDespite(launch, "the sound device");
}

// A sound server that takes the connection and never answers it.
struct SilentServer {
  explicit SilentServer(const std::filesystem::path& path) {
    fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof address.sun_path - 1);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(fd, 4) == 0;
  }
  ~SilentServer() { ::close(fd); }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  int fd = -1;
  bool bound = false;
};

TEST(SdlPlugin, AStalledSoundServerHoldsNeitherAKeyNorTheReport) {
  // No picture file: the program ends in its report while the sound device is still opening.
  PtyLaunch launch{TestPaths::freshFolder("stalled-sound")};
  SilentServer server(launch.folder / "pulse");
  ASSERT_TRUE(server.bound);
  launch.environment = {"SDL_AUDIODRIVER=pulseaudio",
                        "PULSE_SERVER=unix:" + (launch.folder / "pulse").string()};
  launch.errorToPipe = true;
  endsInTheReportDespite(launch, "the sound server");
}
TEST(SdlPlugin, AStalledSoundServerHoldsNotTheWindowsEnd) {
  PtyLaunch launch{TestPaths::freshFolder("window-stalled-sound")};
  SilentServer server(launch.folder / "pulse");
  ASSERT_TRUE(server.bound);
  launch.environment = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=pulseaudio",
                        "PULSE_SERVER=unix:" + (launch.folder / "pulse").string()};
  launch.inputFromNull = true;
  launch.outputToPipes = true;
  std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  PtySession s(launch);
  EXPECT_TRUE(soon([&] { return maps(s.pid, "libSDL2"); }));
  s.pump(Millis(500)); // the sound's start is stalled by now
  s.signal(SIGTERM);
  const auto end = s.waitEnd(Millis(5000));
  ASSERT_TRUE(end) << "the window's end waited for the sound server";
}
} // namespace
