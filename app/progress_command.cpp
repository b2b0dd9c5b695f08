#include "app/progress_command.h"
#include "program/progress_view.h"
#include "console/backends/choose_backend.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/sdl/frame_render.h"
#include "console/backends/sdl/frame_scaler.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/terminal_probe.h"
#include "console/clock.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "console/png_writer.h"
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

extern char** environ;

namespace {
// What the terminal on standard output can show, from the environment and its size alone:
// a page printed once asks the terminal nothing.
GraphicsChoice terminalGraphics(int& rows) {
  TerminalReplies replies;
  winsize size{};
  rows = 0;
  if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 &&
      size.ws_row > 0) {
    rows = size.ws_row;
    replies.windowCellWidth = size.ws_xpixel / size.ws_col;
    replies.windowCellHeight = size.ws_ypixel / size.ws_row;
  }
  return GraphicsModes::choose(replies, TerminalProbe::environment(environ));
}

// The screen's rows are pushed up into the scroll-back first, so the page takes the whole
// screen and what was there stays to be read; the cursor ends below the page.
std::string printedPage(const Screen& screen, GraphicsChoice graphics, int terminalRows) {
  std::string out(static_cast<std::size_t>(std::max(terminalRows, Screen::Rows)), '\n');
  TerminalView view;
  view.graphics = graphics;
  out += TerminalOutput::frame(view, screen);
  out += "\x1b[0m\x1b[" + std::to_string(Screen::Rows) + ";1H\r\n\x1b[?25h";
  return out;
}

// Until a key, or until the window is closed.
ProgressOutcome showInWindow(ProgressPage page) {
  auto backend = chooseBackend(BackendChoice::WindowOnly);
  if (!backend)
    return {1, ""}; // the reason is told already
  page.prompt = "Press any key to close";
  ProgressOutcome outcome;
  {
    Devices::Attached attached(*backend);
    try {
      GraphicsScreen::enter();
      drawProgressPage(page);
      Clock::sleep(0);
    } catch (const QuitRequest&) {
    } catch (const BreakRequest&) {
      outcome = {130, ""}; // as the program's own break
    } catch (const FatalError& error) {
      outcome = {1, error.message};
    }
    backend->restore();
  }
  backend.reset();
  tellLateFailures();
  return outcome;
}

bool writeAll(const std::string& bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() &&
         std::fflush(stdout) == 0;
}
} // namespace

Screen progressScreen(const ProgressPage& page) {
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  GraphicsScreen::enter();
  drawProgressPage(page);
  return Devices::screen();
}

std::vector<std::uint8_t> windowPicture(const Screen& screen, int width, int height) {
  ScaledFrame scaled;
  FrameScaler::scale(FrameRender::render(screen), width, height, scaled);
  std::vector<std::uint8_t> rgb;
  rgb.reserve(scaled.pixels.size() * 3);
  for (std::uint32_t argb : scaled.pixels) {
    const Rgb c = rgbOf(argb);
    rgb.insert(rgb.end(), {c.r, c.g, c.b});
  }
  return rgb;
}

ProgressOutcome progressCommand(const ProgressRequest& request) {
  const LogRead log = readRideLog(request.logFile, request.rider);
  if (!log.error.empty())
    return {1, request.logFile + ": " + log.error};
  const ProgressPage page = progressPage(log, request.rider, "", request.today);
  if (request.window)
    return showInWindow(page);
  const Screen screen = progressScreen(page);
  if (!request.pngFile.empty()) {
    try {
      PngWriter::write(request.pngFile, ProgressPngWidth, ProgressPngHeight,
                       windowPicture(screen, ProgressPngWidth, ProgressPngHeight));
    } catch (const std::runtime_error& error) {
      return {1, error.what()};
    }
    return {};
  }
  int rows = 0;
  const GraphicsChoice graphics = terminalGraphics(rows);
  if (!writeAll(printedPage(screen, graphics, rows)))
    return {1, "cannot write to standard output"};
  return {};
}
