#include "console/backends/terminal/terminal_backend.h"
#include "console/backends/common/host_clock.h"
#include "console/backends/common/poll_slack.h"
#include "console/backends/common/quiet_stderr.h"
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/terminal_input.h"
#include "console/backends/terminal/terminal_output.h"
#include "console/backends/terminal/terminal_probe.h"
#include "console/backends/terminal/terminal_session.h"
#include "console/backends/terminal/terminal_write.h"
#include <cerrno>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <malloc.h>
#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace rideo {

namespace {
constexpr int Input = STDIN_FILENO;
constexpr int Output = STDOUT_FILENO;

struct Size {
  int width = Screen::Columns;
  int height = Screen::Rows;
  int cellWidth = 0; // pixels; 0: the terminal does not say
  int cellHeight = 0;
};

Size terminalSize() {
  winsize ws{};
  if ((::ioctl(Output, TIOCGWINSZ, &ws) == 0 || ::ioctl(Input, TIOCGWINSZ, &ws) == 0) &&
      ws.ws_col > 0 && ws.ws_row > 0)
    return {ws.ws_col, ws.ws_row, ws.ws_xpixel / ws.ws_col, ws.ws_ypixel / ws.ws_row};
  return {};
}

struct Silence final : ToneSink {
  void scheduleTone(const ScheduledTone&) override {}
  void silence(Nanos) override {}
};

class TerminalBackend final : public Backend {
public:
  explicit TerminalBackend(std::unique_ptr<ToneSink> sound)
      : speaker_(sound ? std::move(sound) : std::make_unique<Silence>()) {
    // A frame's escape codes can run to tens of kilobytes: blocks that large are mapped on
    // their own and go back whole when freed, rather than leaving the heap grown for good.
    // (The window keeps the default: its frames of half a megabyte each come and go.)
    ::mallopt(M_MMAP_THRESHOLD, 32 * 1024);
    ::mallopt(M_TRIM_THRESHOLD, 32 * 1024);
    if (::pipe2(wake_, O_CLOEXEC | O_NONBLOCK) != 0)
      wake_[0] = wake_[1] = -1;
    woken_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    size_ = terminalSize();
    quiet_.emplace();
    TerminalSession::begin(Input, Output, wake_[1]);
    // The replies come while the text screens show; the graphics page waits for them.
    environment_ = TerminalProbe::named(environ);
    if (GraphicsModes::needsQueries(environment_)) {
      ask(Asking::Attributes, TerminalProbe::queries(!environment_.multiplexer));
    } else {
      chooseGraphics();
    }
  }

  ~TerminalBackend() override {
    restore();
    for (int fd : {wake_[0], wake_[1], woken_})
      if (fd >= 0)
        ::close(fd);
  }

  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override {
    if (restored_ || (last_ == &screen && screen.version == lastVersion_))
      return;
    last_ = &screen;
    lastVersion_ = screen.version;
    presented_ = true;
    draw();
    speaker_->open();
  }

  std::optional<InputEvent> nextEvent(std::optional<Nanos> deadline) override {
    for (bool first = true;; first = false) {
      if (!events_.empty()) {
        InputEvent event = events_.front();
        events_.pop_front();
        return event;
      }
      if (lost_)
        return InputEvent{InputEvent::Kind::Quit, {}};
      if (std::exchange(wokenUp_, false))
        return std::nullopt;
      Nanos now = HostClock::monotonicNow();
      if (asking_ != Asking::Nothing && now >= probeDeadline_) {
        giveUpProbing();
        continue;
      }
      if (TerminalInput::waiting(decoder_) && now >= escapeDeadline_) {
        take(TerminalInput::flush(decoder_));
        continue;
      }
      if (!first && deadline && now >= *deadline)
        return std::nullopt;
      std::optional<Nanos> until = deadline;
      if (TerminalInput::waiting(decoder_) && (!until || escapeDeadline_ < *until))
        until = escapeDeadline_;
      if (asking_ != Asking::Nothing && (!until || probeDeadline_ < *until))
        until = probeDeadline_;
      wait(until ? std::optional<Nanos>{PollSlack::firstPart(*until > now ? *until - now : 0)}
                 : std::nullopt);
    }
  }

  void wake() override {
    const std::uint64_t one = 1;
    if (woken_ >= 0) [[maybe_unused]]
      const ssize_t wrote = ::write(woken_, &one, sizeof one);
  }

  Nanos monotonicNow() override { return HostClock::monotonicNow(); }
  LocalDateTime localNow() override { return HostClock::localNow(); }
  ToneSink& speaker() override { return *speaker_; }
  bool interactive() override { return true; }

  void restore() override {
    if (restored_)
      return;
    restored_ = true;
    speaker_->stop();
    TerminalSession::end();
    quiet_.reset();
  }

private:
  enum class Asking { Nothing, Attributes, Palette };

  void draw() {
    if (!presented_ || restored_)
      return;
    if (asking_ != Asking::Nothing && last_->mode == DisplayMode::Graphics)
      awaitReplies();
    if (size_.width < Screen::Columns || size_.height < Screen::Rows) {
      if (!tooSmallShown_)
        send(TerminalOutput::tooSmall(*view_, size_.width, size_.height));
      tooSmallShown_ = true;
      return;
    }
    tooSmallShown_ = false;
    TerminalOutput::placePage(*view_, size_.width, size_.height);
    send(TerminalOutput::frame(*view_, *last_));
  }

  // The whole frame in one write where the terminal takes it.
  void send(std::string_view bytes) {
    if (!lost_ && !TerminalWrite::all(Output, bytes))
      lost_ = true;
  }

  void take(const DecodedInput& decoded) {
    events_.insert(events_.end(), decoded.events.begin(), decoded.events.end());
    for (const TerminalReply& reply : decoded.replies)
      take(reply);
    if (decoded.beeps > 0 && !restored_)
      send(std::string(static_cast<std::size_t>(decoded.beeps), '\a'));
  }

  void wait(std::optional<Nanos> timeout) {
    // A descriptor that could not be made is -1, which poll passes over.
    pollfd fds[3] = {{Input, POLLIN, 0}, {wake_[0], POLLIN, 0}, {woken_, POLLIN, 0}};
    timespec ts{};
    if (timeout) {
      ts.tv_sec = static_cast<time_t>(*timeout / NanosPerSecond);
      ts.tv_nsec = static_cast<long>(*timeout % NanosPerSecond);
    }
    int ready = ::ppoll(fds, 3, timeout ? &ts : nullptr, nullptr);
    if (ready < 0) {
      if (errno != EINTR && errno != EAGAIN)
        lost_ = true;
      return;
    }
    if (fds[2].revents & POLLIN) {
      std::uint64_t count = 0;
      wokenUp_ = ::read(woken_, &count, sizeof count) > 0 || wokenUp_;
    }
    if (fds[1].revents & POLLIN)
      redrawWhole();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR))
      readInput();
  }

  void ask(Asking what, std::string_view queries) {
    asking_ = what;
    probeDeadline_ = HostClock::monotonicNow() + TerminalProbe::Limit;
    send(queries);
  }

  void take(const TerminalReply& reply) {
    switch (asking_) {
    case Asking::Nothing:
      break;
    case Asking::Attributes:
      if (TerminalProbe::take(replies_, reply))
        chooseGraphics();
      break;
    case Asking::Palette:
      paletteTaken_ =
          paletteTaken_ || CellColourChoice::confirmsPalette(reply, view_->graphics.mode);
      if (TerminalProbe::take(paletteReplies_, reply))
        choosePalette();
      break;
    }
  }

  // The replies are in, or their time is up.
  void answered() {
    if (asking_ == Asking::Attributes)
      chooseGraphics();
    else if (asking_ == Asking::Palette)
      choosePalette();
  }

  void chooseGraphics() {
    asking_ = Asking::Nothing;
    TerminalReplies replies = replies_;
    replies.windowCellWidth = size_.cellWidth;
    replies.windowCellHeight = size_.cellHeight;
    const GraphicsChoice choice = TerminalProbe::choice(replies, environment_, environ);
    if (choice != view_->graphics && presented_ && last_->mode == DisplayMode::Graphics)
      view_->known = false;
    view_->graphics = choice;
    if (view_->graphics.mode == GraphicsMode::Kitty)
      TerminalSession::showsKittyImages();
    const CellColours colours = CellColourChoice::wanted(
        choice.mode, CellColourChoice::saysTrueColour(environ), replies_.kitty);
    if (colours != CellColours::Palette) {
      useColours(colours);
    } else if (!replies_.attributesAnswered) {
      useColours(CellColours::Pictured); // a terminal that answers nothing answers no colour
    } else {
      // Put back at every end from here on, whether the terminal took it or not.
      TerminalSession::setsPalette(CellColourChoice::paletteSet(choice.mode));
      ask(Asking::Palette, CellColourChoice::paletteTrial(choice.mode));
    }
  }

  void choosePalette() {
    asking_ = Asking::Nothing;
    if (!paletteTaken_) {
      send(CellColourChoice::paletteReset());
      TerminalSession::setsPalette({});
    }
    useColours(paletteTaken_ ? CellColours::Palette : CellColours::Pictured);
  }

  void useColours(CellColours colours) {
    if (colours != view_->colours)
      view_->known = false;
    view_->colours = colours;
  }

  void awaitReplies() {
    while (asking_ != Asking::Nothing && !lost_) {
      const Nanos now = HostClock::monotonicNow();
      if (now >= probeDeadline_) {
        giveUpProbing(); // may ask the next question
        continue;
      }
      pollfd in{Input, POLLIN, 0};
      const int ms = static_cast<int>((probeDeadline_ - now + 999'999) / 1'000'000);
      if (::poll(&in, 1, ms) > 0)
        readInput();
    }
  }

  // Replies already waiting still count: the deadline may have passed while this process
  // was not running, not while the terminal was silent. Only the question asked now is
  // given up, not one its answers lead to.
  void giveUpProbing() {
    const Asking question = asking_;
    pollfd in{Input, POLLIN, 0};
    while (asking_ == question && !lost_ && ::poll(&in, 1, 0) > 0 && (in.revents & POLLIN))
      readInput();
    if (asking_ == question)
      answered();
  }

  void typed(std::string_view bytes) {
    if (bytes.empty())
      return;
    take(TerminalInput::decode(decoder_, bytes));
    if (TerminalInput::waiting(decoder_))
      escapeDeadline_ = HostClock::monotonicNow() + TerminalInput::patience(decoder_);
  }

  void readInput() {
    char bytes[256];
    ssize_t n = ::read(Input, bytes, sizeof bytes);
    if (n < 0) {
      if (errno != EINTR && errno != EAGAIN)
        lost_ = true;
      return;
    }
    if (n == 0) {
      lost_ = true;
      return;
    }
    typed({bytes, static_cast<std::size_t>(n)});
  }

  // After a resize or a continue the terminal's content is not known any more.
  void redrawWhole() {
    char drain[64];
    while (::read(wake_[0], drain, sizeof drain) > 0) {
    }
    const GraphicsChoice before = view_->graphics;
    size_ = terminalSize();
    // A new font gives the cells a new size.
    if (GraphicsModes::isImage(before.mode) && size_.cellWidth > 0 && size_.cellHeight > 0) {
      view_->graphics.cellWidth = size_.cellWidth;
      view_->graphics.cellHeight = size_.cellHeight;
    }
    view_->known = false;
    tooSmallShown_ = false;
    draw();
  }

  std::unique_ptr<ToneSink> speaker_;
  std::optional<QuietStderr> quiet_; // while the screen is ours
  int wake_[2] = {-1, -1};
  Size size_;
  std::unique_ptr<TerminalView> view_ = std::make_unique<TerminalView>();
  // The console's own screen, read again for a redraw: a copy would be a second page.
  const Screen* last_ = nullptr;
  std::uint64_t lastVersion_ = 0;
  bool presented_ = false;
  bool tooSmallShown_ = false;
  bool restored_ = false;
  bool lost_ = false;    // the terminal went away: the program ends as after a window close
  int woken_ = -1;       // an eventfd: wake() from another thread
  bool wokenUp_ = false; // and the wait it ended has yet to give its nothing
  InputDecoder decoder_;
  Nanos escapeDeadline_ = 0;
  std::deque<InputEvent> events_;
  GraphicsEnvironment environment_;
  TerminalReplies replies_;         // to the start-up queries
  Asking asking_ = Asking::Nothing; // the question whose replies are not all in yet
  Nanos probeDeadline_ = 0;
  TerminalReplies paletteReplies_; // to the palette's trial: only its end counts
  bool paletteTaken_ = false;      // the colour asked back came as it was set
};
} // namespace

std::unique_ptr<Backend> makeTerminalBackend(std::unique_ptr<ToneSink> sound) {
  if (!::isatty(Input) || !::isatty(Output))
    return nullptr;
  return std::make_unique<TerminalBackend>(std::move(sound));
}
} // namespace rideo
