#include "app/progress_command.h"
#include "console/backends/choose_backend.h"
#include "console/backends/frame/frame_render.h"
#include "console/backends/frame/frame_scaler.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/terminal/terminal_answers.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/terminal_probe.h"
#include "console/clock.h"
#include "console/devices.h"
#include "console/fatal.h"
#include "console/graphics_screen.h"
#include "console/png_writer.h"
#include "program/progress_view.h"
#include "progress/progress_table.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>

extern char** environ;

namespace rideo {

namespace {
// How the terminal on standard output shows the page's pictures and colours, asked of it
// as the program asks. The page stays on the screen after the program, and a palette set
// for it would be put back with it still there: an image mode without 24-bit colours
// draws the whole page in the image.
struct PrintedLook {
  GraphicsChoice graphics;
  CellColours colours = CellColours::Terminal;
  int rows = 0; // the terminal's; 0: not known
};

PrintedLook terminalLook() {
  PrintedLook look;
  TerminalReplies replies;
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    look.rows = size.ws_row;
    replies.windowCellWidth = size.ws_xpixel / size.ws_col;
    replies.windowCellHeight = size.ws_ypixel / size.ws_row;
  }
  GraphicsEnvironment environment = TerminalProbe::named(environ);
  if (GraphicsModes::needsQueries(environment)) {
    const TerminalReplies answers =
        TerminalAnswers::ask(STDIN_FILENO, STDOUT_FILENO, !environment.multiplexer);
    const int width = replies.windowCellWidth, height = replies.windowCellHeight;
    replies = answers;
    replies.windowCellWidth = width;
    replies.windowCellHeight = height;
  }
  look.graphics = TerminalProbe::choice(replies, environment, environ);
  look.colours = CellColourChoice::wanted(look.graphics.mode,
                                          CellColourChoice::saysTrueColour(environ), replies.kitty);
  if (look.colours == CellColours::Palette)
    look.colours = CellColours::Pictured;
  return look;
}

// No escape sequences at all: the output is no terminal, or one that takes none.
bool plainText() {
  const char* term = std::getenv("TERM");
  return !isatty(STDOUT_FILENO) || term == nullptr || *term == 0 || std::strcmp(term, "dumb") == 0;
}

// The screen's rows are pushed up into the scroll-back first, so the page takes the whole
// screen and what was there stays to be read; the cursor ends below the page. In a
// terminal of exactly the page's rows its last row, empty when printed, is left to the
// prompt: a line end there would scroll the title away.
std::string printedPage(const Screen& screen, const PrintedLook& look) {
  std::string out(static_cast<std::size_t>(std::max(look.rows, Screen::Rows)), '\n');
  TerminalView view;
  view.graphics = look.graphics;
  view.colours = look.colours;
  const bool exactFit = look.rows == Screen::Rows;
  if (exactFit)
    view.pageRows = Screen::Rows - 1;
  out += TerminalOutput::frame(view, screen);
  out += "\x1b[0m\x1b[" + std::to_string(Screen::Rows) + (exactFit ? ";1H" : ";1H\r\n");
  out += "\x1b[?25h";
  return out;
}

// Until a key, or until the window is closed.
template <typename Page> ProgressOutcome showInWindow(Page page, void (*draw)(const Page&)) {
  auto backend = chooseBackend(BackendChoice::WindowOnly);
  if (!backend)
    return {1, ""}; // the reason is told already
  page.prompt = "Press any key to close";
  ProgressOutcome outcome;
  {
    Devices::Attached attached(*backend);
    try {
      GraphicsScreen::enter();
      draw(page);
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

Screen loadScreen(const LoadPage& page) {
  HeadlessBackend backend;
  Devices::Attached attached(backend);
  GraphicsScreen::enter();
  drawLoadPage(page);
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
  std::optional<LoadPage> load;
  if (request.load) {
    const LoadRead loads = readRiderLoads(request.logFile, request.rider, request.profileFile);
    if (!loads.error.empty())
      return {1, request.logFile + ": " + loads.error};
    load = loadPage(loads, page, request.today);
  }
  if (request.window)
    return load ? showInWindow(*load, drawLoadPage) : showInWindow(page, drawProgressPage);
  const Screen screen = load ? loadScreen(*load) : progressScreen(page);
  if (!request.pngFile.empty()) {
    try {
      PngWriter::write(request.pngFile, ProgressPngWidth, ProgressPngHeight,
                       windowPicture(screen, ProgressPngWidth, ProgressPngHeight));
    } catch (const std::runtime_error& error) {
      return {1, error.what()};
    }
    return {};
  }
  const std::string out = !plainText() ? printedPage(screen, terminalLook())
                          : load       ? loadTable(*load)
                                       : progressTable(page);
  if (!writeAll(out))
    return {1, "cannot write to standard output"};
  return {};
}
} // namespace rideo
