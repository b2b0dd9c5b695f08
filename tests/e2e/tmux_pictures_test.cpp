#include "tests/e2e/program_run.h"
#include "tests/support/test_paths.h"
#include "tests/support/run_today.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {
std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
      out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

// The real program in a tmux window of 80x25, driven by tmux's own keys.
struct TmuxRun {
  std::string socket = "rideo-test-" + std::to_string(::getpid());
  std::filesystem::path folder = TestPaths::freshFolder("tmux-pictures");
  std::string tmux = "tmux -L " + socket + " -f /dev/null ";

  TmuxRun() {
    std::filesystem::copy_file(RIDEO_PICTURE_FILE, folder / "spinloge.pic");
    const std::vector<unsigned char> record =
        riderRecord("Tess", 35, 1, "03-01-2025", {RunToday::text(), "", "", ""});
    std::ofstream(folder / "spinlog.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(record.data()),
               static_cast<std::streamsize>(record.size()));
  }
  ~TmuxRun() {
    std::system((tmux + "kill-server >/dev/null 2>&1").c_str());
    std::filesystem::remove_all(folder);
  }
  void start() {
    std::system((tmux + "new-session -d -x 80 -y 25 -c '" + folder.string() +
                 "' 'env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy " +
                 RIDEO_BINARY + "'")
                    .c_str());
  }
  std::string pane() { return output(tmux + "capture-pane -p"); }
  bool waitFor(const std::string& text, int tenths = 100) {
    for (int i = 0; i < tenths; ++i) {
      if (pane().find(text) != std::string::npos)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  void keys(const std::string& keys) { std::system((tmux + "send-keys " + keys).c_str()); }
};

TEST(TmuxPictures, TheCourseShowsAsSymbolsInsideTmux) {
  if (std::system("tmux -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "tmux is not installed";
  TmuxRun run;
  run.start();
  ASSERT_TRUE(run.waitFor("IMPORTANT WARNING", 100)) << run.pane();
  // The warning takes Enter only once its prompt is up, which tmux may show late.
  bool chosen = false;
  for (int attempt = 0; attempt < 5 && !chosen; ++attempt) {
    run.keys("Enter");
    chosen = run.waitFor("Select User", 20);
  }
  ASSERT_TRUE(chosen) << run.pane();
  run.keys("1 Enter");
  ASSERT_TRUE(run.waitFor("SELECTION:")) << run.pane();
  const std::string pane = run.pane();
  // Rows 2 to 8 hold block and line characters (U+2500 to U+259F: E2 94 to E2 96 in UTF-8)
  // for the posts, the ticks and the rider, and nothing of an image.
  std::size_t from = pane.find('\n') + 1, to = from;
  for (int row = 2; row <= 8; ++row)
    to = pane.find('\n', to) + 1;
  const std::string course = pane.substr(from, to - from);
  int symbols = 0;
  for (std::size_t i = 0; i + 1 < course.size(); ++i)
    if (course[i] == '\xE2' &&
        (course[i + 1] == '\x94' || course[i + 1] == '\x95' || course[i + 1] == '\x96'))
      ++symbols;
  EXPECT_GE(symbols, 7 * 3) << course; // at least the two posts and a tick on every row
  EXPECT_EQ(course.find("q\"1;1"), std::string::npos) << course;
  EXPECT_NE(pane.find(">>>> S >>>>"), std::string::npos);
}
} // namespace
