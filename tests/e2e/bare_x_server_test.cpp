/*
 * Runs the built program in a pseudo-terminal with DISPLAY set to a private Xvfb, and checks from
 * outside what its window does: its geometry on Alt+Enter, the processes that remain after
 * SIGTERM, and the icon it publishes. Each test skips when Xvfb is absent, starts the server, then
 * the session, and finds the window with xdotool before measuring anything. The server object is
 * declared before the session, so it is destroyed after it and the display outlives its client.
 */
#include "tests/e2e/pty_session.h"
#include "tests/support/test_paths.h"
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// The window on an X server of its own with no window manager, as in a kiosk.
namespace {
bool onPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Xvfb on a display number it picks itself; ended with the test.
struct BareXServer {
  explicit BareXServer(const std::string& screen) {
    int ready[2];
    // On failure pid stays -1 and display empty: the tests stop at their check of display and the
    // destructor has nothing to end.
    if (::pipe2(ready, O_CLOEXEC) != 0)
      return;
    pid = ::fork();
    if (pid == 0) {
      ::dup2(ready[1], 3); // dup2 clears close-on-exec for the copy
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    // The parent's own write end is closed by now, so an Xvfb that dies early shows up as end of
    // file here rather than as a full wait.
    pollfd in{ready[0], POLLIN, 0};
    char c = 0;
    // The 20 seconds apply to each byte, not to the whole number. A server that writes "99" and a
    // newline gives display ":99"; a timeout or end of file before the first digit leaves it
    // empty.
    while (::poll(&in, 1, 20000) == 1 && ::read(ready[0], &c, 1) == 1 && c != '\n')
      number += c;
    ::close(ready[0]);
    if (!number.empty())
      display = ":" + number;
  }
  ~BareXServer() {
    // The guard matters: kill with -1 would signal every process this user may signal. Waiting
    // afterwards reaps the child, so no zombie stays.
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
  }
  // A copy would signal and wait for the same pid a second time.
  BareXServer(const BareXServer&) = delete;
  BareXServer& operator=(const BareXServer&) = delete;

  // What a command run against this display writes.
  std::string run(const std::string& command) const {
    std::string out;
    // The timeout bounds commands that wait by themselves: an xdotool search --sync for a window
    // that never comes ends after 20 seconds with no output, which the tests read as no window.
    if (FILE* p = ::popen(("DISPLAY=" + display + " timeout 20 " + command).c_str(), "r")) {
      std::array<char, 256> buffer{};
      while (std::fgets(buffer.data(), buffer.size(), p))
        out += buffer.data();
      ::pclose(p);
    }
    return out;
  }

  pid_t pid = -1;
  std::string display; // empty when the server did not start
};

struct Geometry {
  // The defaults match no geometry the tests wait for, so a window that could not be read never
  // counts as settled.
  int x = -1, y = -1, width = 0, height = 0;
  friend bool operator==(const Geometry&, const Geometry&) = default;
};

// GoogleTest prints a failed comparison through this, for example as 960x720+203+24.
std::ostream& operator<<(std::ostream& out, const Geometry& g) {
  return out << g.width << "x" << g.height << "+" << g.x << "+" << g.y;
}

// Reads the NAME=value lines of xdotool's shell format, such as X=203. Other names are passed
// over, and fields whose line is missing keep their defaults.
Geometry geometryOf(const BareXServer& x, const std::string& window) {
  std::istringstream lines(x.run("xdotool getwindowgeometry --shell " + window));
  Geometry g;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos)
      continue;
    const std::string name = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (name == "X")
      g.x = value;
    else if (name == "Y")
      g.y = value;
    else if (name == "WIDTH")
      g.width = value;
    else if (name == "HEIGHT")
      g.height = value;
  }
  return g;
}

// The window's geometry once it has settled on `wanted`, or the last one seen.
Geometry settlesOn(PtySession& s, const BareXServer& x, const std::string& window,
                   const Geometry& wanted) {
  Geometry g;
  // At most 50 rounds of 100 ms, about five seconds plus the time the xdotool calls take.
  for (int i = 0; i < 50 && !(g == wanted); ++i) {
    s.pump(Millis(100));
    g = geometryOf(x, window);
  }
  return g;
}

TEST(BareXServer, AltEnterCoversTheDisplayAndGivesTheWindowBack) {
  if (!onPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(onPath("xdotool")) << "xdotool is needed to press keys in the window";
  BareXServer x("1366x768x24");
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const std::filesystem::path folder = TestPaths::folderWithPictures("bare-x");
  PtySession s(PtyLaunch{folder, {"DISPLAY=" + x.display, "LANG=C.UTF-8"}});

  std::string window = x.run("xdotool search --sync --name '^RIDEOMETRICS$'");
  // The search prints one id a line and the first is kept. Without a newline, find gives npos and
  // substr keeps the whole text.
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << "no window came up";

  // The first window: the largest 4:3 size a laptop's 1366x768 display takes with room.
  const Geometry first = settlesOn(s, x, window, {203, 24, 960, 720});
  // Only the size is asserted. The position waited for is the centred one, (1366-960)/2 = 203 and
  // (768-720)/2 = 24; a window resting elsewhere costs the full wait, and its real place is what
  // the return from full screen is compared with.
  EXPECT_EQ(first.width, 960);
  EXPECT_EQ(first.height, 720);

  // No window manager hands out the focus here, and xdotool key without a window id goes to
  // whatever window holds it.
  x.run("xdotool windowfocus --sync " + window);
  x.run("xdotool key --clearmodifiers alt+Return");
  EXPECT_EQ(settlesOn(s, x, window, {0, 0, 1366, 768}), (Geometry{0, 0, 1366, 768}));

  x.run("xdotool key --clearmodifiers alt+Return");
  EXPECT_EQ(settlesOn(s, x, window, first), first);

  // And again, the same both ways.
  x.run("xdotool key --clearmodifiers alt+Return");
  EXPECT_EQ(settlesOn(s, x, window, {0, 0, 1366, 768}), (Geometry{0, 0, 1366, 768}));
  x.run("xdotool key --clearmodifiers alt+Return");
  EXPECT_EQ(settlesOn(s, x, window, first), first);
  EXPECT_FALSE(s.ended);
}
// Every process that runs against `display`, but the server itself.
std::vector<pid_t> processesOn(const std::string& display, pid_t server) {
  std::vector<pid_t> found;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    // Entries of /proc that are not all digits are no processes. The name is checked first, so
    // stoi sees digits alone.
    if (name.find_first_not_of("0123456789") != std::string::npos || std::stoi(name) == server)
      continue;
    // A process that has just ended, or belongs to another user, cannot be read here; its
    // environment comes out empty and it is passed over.
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    const std::string environment{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
    // Entries in environ end in a zero byte. Including it keeps display :1 from matching a process
    // on :10.
    if (environment.find(std::string("DISPLAY=") + display + '\0') != std::string::npos)
      found.push_back(std::stoi(name));
  }
  return found;
}

TEST(BareXServer, NoProcessIsLeftOnceTheWindowHasGone) {
  if (!onPath("Xvfb"))
    GTEST_SKIP() << "Xvfb is not installed";
  ASSERT_TRUE(onPath("xdotool"));
  BareXServer x("1024x768x24");
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const std::filesystem::path folder = TestPaths::folderWithPictures("bare-x-processes");
  // No session bus of its own, as on a bare X server.
  PtySession s(PtyLaunch{
      folder,
      {"DISPLAY=" + x.display, "DBUS_SESSION_BUS_ADDRESS=", "XDG_RUNTIME_DIR=" + folder.string()}});
  std::string window = x.run("xdotool search --sync --name '^RIDEOMETRICS$'");
  ASSERT_FALSE(window.empty()) << "no window came up";
  s.pump(Millis(1000)); // the desktop libraries' start, and any bus they would launch
  s.signal(SIGTERM);
  ASSERT_TRUE(s.waitEnd());
  std::vector<pid_t> left;
  // Helpers get up to two seconds to follow the program out; only what is still there in the last
  // round counts as left.
  for (int i = 0; i < 20; ++i) {
    left = processesOn(x.display, x.pid);
    if (left.empty())
      break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // The message is evaluated only on failure, so front() is not called on an empty vector.
  EXPECT_TRUE(left.empty()) << left.size() << " left, the first " << left.front();
  for (pid_t pid : left)
    ::kill(pid, SIGTERM);
}
// Takes what follows the equals sign and splits it at commas; stoul skips the blanks, so "= 64,
// 64, 0" gives 64, 64, 0. Without an equals sign npos + 1 wraps to 0, the whole text is parsed,
// and stoul throws on words.
std::vector<std::uint32_t> numbersIn(const std::string& text) {
  std::vector<std::uint32_t> numbers;
  std::istringstream items(text.substr(text.find('=') + 1));
  std::string item;
  while (std::getline(items, item, ','))
    numbers.push_back(static_cast<std::uint32_t>(std::stoul(item)));
  return numbers;
}

// What a command writes, bytes as they come.
std::string bytesFrom(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer{};
    // Reads by count instead of by line, since pixel data may hold zero bytes that would cut a C
    // string short.
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0;)
      out.append(buffer.data(), n);
    ::pclose(p);
  }
  return out;
}

TEST(BareXServer, TheWindowCarriesTheProgramsIcon) {
  if (!onPath("Xvfb") || !onPath("xprop") || !onPath("convert"))
    GTEST_SKIP() << "Xvfb, xprop and ImageMagick are needed";
  ASSERT_TRUE(onPath("xdotool"));
  BareXServer x("1024x768x24");
  ASSERT_FALSE(x.display.empty()) << "Xvfb did not start";
  const std::filesystem::path folder = TestPaths::folderWithPictures("bare-x-icon");
  PtySession s(PtyLaunch{folder, {"DISPLAY=" + x.display}});
  std::string window = x.run("xdotool search --sync --name '^RIDEOMETRICS$'");
  window = window.substr(0, window.find('\n'));
  ASSERT_FALSE(window.empty()) << "no window came up";
  const std::vector<std::uint32_t> icon =
      numbersIn(x.run("xprop -id " + window + " -notype 32c _NET_WM_ICON"));
  // The property is width, height, then one number a pixel: 2 + 4096 = 4098.
  ASSERT_EQ(icon.size(), 2u + 64 * 64);
  EXPECT_EQ(icon[0], 64u);
  EXPECT_EQ(icon[1], 64u);
  // The same pixels as the installed 64x64 icon, read by ImageMagick.
  const std::filesystem::path png =
      std::filesystem::path(RIDEO_BINARY).parent_path() / "icons" / "rideometrics-64.png";
  const std::string rgba = bytesFrom("convert " + png.string() + " -depth 8 rgba:-");
  ASSERT_EQ(rgba.size(), 64u * 64 * 4);
  int differing = 0, opaque = 0;
  for (std::size_t i = 0; i < 64 * 64; ++i) {
    // The step through uint8_t stops sign extension: where char is signed, 0xFF would otherwise
    // widen to 0xFFFFFFFF and spoil the other channels.
    const auto byte = [&](std::size_t k) { return std::uint32_t{std::uint8_t(rgba[i * 4 + k])}; };
    // ImageMagick writes red, green, blue, alpha; the property packs alpha on top. Bytes 10 20 30
    // FF become 0xFF102030.
    const std::uint32_t argb = byte(3) << 24 | byte(0) << 16 | byte(1) << 8 | byte(2);
    differing += icon[2 + i] != argb;
    opaque += byte(3) == 255;
  }
  EXPECT_EQ(differing, 0);
  // Two fully transparent pictures would agree as well, so a minimum of opaque pixels is asked
  // for.
  EXPECT_GT(opaque, 500) << "the rider is in it";
  s.signal(SIGKILL);
  EXPECT_TRUE(s.waitEnd());
}
} // namespace
