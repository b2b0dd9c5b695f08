/*
 * Runs a program on a pseudo-terminal and keeps a model of the screen it draws, so that tests can
 * type keys and look for text. The constructor forks the child; readFor then collects its output,
 * keeps the raw bytes and feeds those of the terminal to the grid. waitForText, pump and waitEnd
 * all go through readFor, so a session's grid moves on only while one of them runs. The grid half
 * works without a session too: it parses escape sequences, moves a cursor that counts from 1 and
 * stores one character per cell.
 */
#include "tests/e2e/pty_session.h"
#include "console/glyphs/utf8.h"
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace rideo;

extern char** environ;

namespace TerminalGrids {
namespace {
// A cell of 0 is one nothing was written to. The cursor stays where it is, so callers that want it
// at the top left set it themselves.
void clearAll(TerminalGrid& g) {
  for (auto& row : g.cells)
    row.fill(0);
  for (auto& row : g.backgrounds)
    row.fill(g.background);
}

// Only the last row scrolls: with 25 rows, rows 2 to 25 move up by one and row 25 is emptied in
// the current background. The column is kept, as going back to column 1 is the work of a carriage
// return.
void lineFeed(TerminalGrid& g) {
  if (g.row < g.rows) {
    ++g.row;
    return;
  }
  std::move(g.cells.begin() + 1, g.cells.begin() + g.rows, g.cells.begin());
  std::move(g.backgrounds.begin() + 1, g.backgrounds.begin() + g.rows, g.backgrounds.begin());
  g.cells[g.rows - 1].fill(0);
  g.backgrounds[g.rows - 1].fill(g.background);
}

// The wrap waits for the next character: the 80th of 80 columns leaves the column at 81. A last
// row filled to its edge therefore does not scroll the top row away until something more is
// printed.
void put(TerminalGrid& g, char32_t c) {
  if (g.column > g.columns) {
    g.column = 1;
    lineFeed(g);
  }
  g.cells[g.row - 1][g.column - 1] = c;
  g.backgrounds[g.row - 1][g.column - 1] = g.background;
  ++g.column;
}

// The background colours of SGR; the rest of it changes no cell.
void colours(TerminalGrid& g, const std::vector<int>& p) {
  for (std::size_t i = 0; i < p.size(); ++i) {
    const int value = p[i];
    // For 48;5;44;1 the index goes from 0 to 2 and the loop's own step takes it to 3, so the 44 is
    // not read as a blue background.
    if ((value == 38 || value == 48) && i + 1 < p.size()) {
      // 24-bit or 256 colours: not kept, but not taken for other colours either.
      i += p[i + 1] == 2 ? 4 : p[i + 1] == 5 ? 2 : 1;
      continue;
    }
    // Backgrounds are kept as 0 to 15: 44 becomes 4 and its bright form 104 becomes 12. A sequence
    // without parameters arrives here as a single 0 and resets too.
    if (value == 0 || value == 49)
      g.background = 0;
    else if (value >= 40 && value <= 47)
      g.background = static_cast<std::uint8_t>(value - 40);
    else if (value >= 100 && value <= 107)
      g.background = static_cast<std::uint8_t>(value - 100 + 8);
  }
}

int clamp(int value, int high) {
  return std::clamp(value, 1, high);
}

void control(TerminalGrid& g, std::string_view parameters, char final) {
  const int Rows = g.rows, Columns = g.columns;
  if (!parameters.empty() && parameters[0] == '?') {
    // Entering and leaving the alternate screen both blank the grid and home the cursor. What was
    // on the main screen before is not kept, so it does not come back on leaving.
    if (parameters == "?1049" && (final == 'h' || final == 'l')) {
      clearAll(g);
      g.row = g.column = 1;
    }
    return;
  }
  std::vector<int> p;
  std::size_t at = 0;
  for (;;) {
    // An empty item counts as 0, so no parameters give {0} and ";5" gives {0, 5}.
    std::size_t end = parameters.find(';', at);
    std::string_view item = parameters.substr(at, end == std::string_view::npos ? end : end - at);
    int value = 0;
    for (char c : item)
      if (c >= '0' && c <= '9')
        value = value * 10 + (c - '0');
    p.push_back(value);
    if (end == std::string_view::npos)
      break;
    at = end + 1;
  }
  // A 0 means the same as a parameter left out: both "H" and "0;0H" go to row 1, column 1.
  auto arg = [&](std::size_t i, int fallback) { return i < p.size() && p[i] ? p[i] : fallback; };
  switch (final) {
  case 'H':
  case 'f':
    g.row = clamp(arg(0, 1), Rows);
    g.column = clamp(arg(1, 1), Columns);
    break;
  case 'A':
    g.row = clamp(g.row - arg(0, 1), Rows);
    break;
  case 'B':
    g.row = clamp(g.row + arg(0, 1), Rows);
    break;
  case 'C':
    g.column = clamp(g.column + arg(0, 1), Columns);
    break;
  case 'D':
    g.column = clamp(g.column - arg(0, 1), Columns);
    break;
  case 'G':
    g.column = clamp(arg(0, 1), Columns);
    break;
  case 'J':
    if (arg(0, 0) >= 2) {
      clearAll(g);
    } else if (arg(0, 0) == 0) {
      // The cursor's row is emptied from its column on, and the rows below it as a whole.
      for (int c = g.column; c <= Columns; ++c)
        g.cells[g.row - 1][c - 1] = 0;
      for (int r = g.row + 1; r <= Rows; ++r)
        g.cells[r - 1].fill(0);
    }
    break;
  case 'm':
    colours(g, p);
    break;
  case 'K':
    for (int c = arg(0, 0) == 0 ? g.column : 1; c <= Columns; ++c)
      g.cells[g.row - 1][c - 1] = 0;
    break;
  default:
    break; // colours and the rest change no character
  }
}

// Bytes taken by the item at the front of `s`; 0 when it is cut off.
std::size_t step(TerminalGrid& g, std::string_view s) {
  const auto b = static_cast<unsigned char>(s[0]);
  if (b == 0x1b) {
    if (s.size() < 2)
      return 0;
    // A control string (a sixel image, a colour set, kitty's graphics) shows no character
    // of its own; an image's pixels are not kept here.
    if (s[1] == 'P' || s[1] == ']' || s[1] == '_' || s[1] == '^' || s[1] == 'X') {
      // BEL ends only the strings that start with ESC ]; the others need ESC and a backslash.
      for (std::size_t at = 2; at < s.size(); ++at)
        if (s[at] == '\x07' && s[1] == ']')
          return at + 1;
        else if (s[at] == '\x1b' && at + 1 < s.size() && s[at + 1] == '\\')
          return at + 2;
      // Without its end the string stays in unparsed, and the next feed looks through it again
      // from the start.
      return 0;
    }
    // A character set choice such as ESC ( B has three bytes. The rest are taken as two, or their
    // second byte would land on the grid as text.
    if (s[1] != '[')
      return s[1] == '(' || s[1] == ')' ? (s.size() < 3 ? 0 : 3) : 2;
    // The first byte outside 0x20 to 0x3f is the final one. In ESC [12;5H it is at index 6, the
    // parameters are the four bytes from index 2, and 7 bytes are taken.
    std::size_t at = 2;
    while (at < s.size() && static_cast<unsigned char>(s[at]) >= 0x20 &&
           static_cast<unsigned char>(s[at]) <= 0x3f)
      ++at;
    if (at >= s.size())
      return 0;
    control(g, s.substr(2, at - 2), s[at]);
    return at + 1;
  }
  if (b < 0x20 || b == 0x7f) {
    // Tab stops are 8 apart: columns 1 to 8 go to 9, and 9 goes to 17, but not past the last
    // column.
    if (b == '\r')
      g.column = 1;
    else if (b == '\n')
      lineFeed(g);
    else if (b == '\b' && g.column > 1)
      --g.column;
    else if (b == '\t')
      g.column = std::min(g.columns, (g.column - 1) / 8 * 8 + 9);
    return 1;
  }
  if (b < 0x80) {
    put(g, b);
    return 1;
  }
  const Utf8::Decoded d = Utf8::first(s);
  if (d.status == Utf8::Status::Incomplete)
    return 0;
  put(g, d.status == Utf8::Status::Valid ? d.character : U'\uFFFD');
  return d.length;
}
} // namespace

// A read may end in the middle of a sequence or a character. The cut-off tail waits in unparsed
// and is put before the next bytes, so the grid does not depend on how the output was split.
void feed(TerminalGrid& grid, std::string_view bytes) {
  std::string data = std::move(grid.unparsed);
  data.append(bytes);
  std::string_view rest = data;
  while (!rest.empty()) {
    const std::size_t taken = step(grid, rest);
    if (taken == 0)
      break;
    rest.remove_prefix(taken);
  }
  grid.unparsed = std::string(rest);
}

std::string rowText(const TerminalGrid& grid, int row) {
  std::string text;
  for (int column = 0; column < grid.columns; ++column) {
    const char32_t c = grid.cells[row - 1][column];
    Utf8::append(text, c == 0 ? U' ' : c);
  }
  return text;
}

bool shows(const TerminalGrid& grid, std::string_view text) {
  return find(grid, text).first != 0;
}

// Rows are searched one by one from the top, so text that wraps onto the next row is not found.
// {0, 0} means no match, which is what shows relies on.
std::pair<int, int> find(const TerminalGrid& grid, std::string_view text) {
  for (int row = 1; row <= grid.rows; ++row) {
    const std::string line = rowText(grid, row);
    const std::size_t at = line.find(text);
    if (at == std::string::npos)
      continue;
    // The match is at a byte offset, while columns count characters: after one two-byte character
    // the offset is 2 and the column is 2.
    int column = 1;
    for (std::size_t i = 0; i < at; i += Utf8::first(std::string_view(line).substr(i)).length)
      ++column;
    return {row, column};
  }
  return {0, 0};
}
} // namespace TerminalGrids

namespace {
using Clock = std::chrono::steady_clock;

// Only one terminal is opened and handed to a child at a time, so that no other test's
// child inherits it (its end would then never reach us).
std::mutex forking;

std::string_view nameOf(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

std::vector<std::string> environmentFor(const PtyLaunch& launch) {
  std::vector<std::string> fixed = launch.environment;
  // A launch entry wins over these defaults, even a bare name: "TERM" alone keeps the default out
  // and drops the inherited value, so the child has no TERM at all.
  for (std::string standard : {"TERM=xterm-256color", "SDL_AUDIODRIVER=dummy"})
    if (std::none_of(fixed.begin(), fixed.end(),
                     [&](const std::string& entry) { return nameOf(entry) == nameOf(standard); }))
      fixed.push_back(standard);
  // Display and locale variables are dropped even if the launch names none, so that the machine's
  // own settings do not change the result.
  auto replaced = [&](std::string_view name) {
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" ||
        name == "LANG" || name == "LANGUAGE" || name.starts_with("LC_"))
      return true;
    return std::any_of(fixed.begin(), fixed.end(),
                       [&](const std::string& entry) { return nameOf(entry) == name; });
  };
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry)
    if (!replaced(nameOf(*entry)))
      result.emplace_back(*entry);
  for (const std::string& entry : fixed)
    if (entry.find('=') != std::string::npos) // a bare NAME only takes the inherited one away
      result.push_back(entry);
  return result;
}

void closeFd(int& fd) {
  if (fd >= 0)
    ::close(fd);
  fd = -1;
}

// Never negative, since poll takes a negative timeout as waiting without limit.
Millis left(Clock::time_point deadline) {
  return std::max(Millis(0), std::chrono::duration_cast<Millis>(deadline - Clock::now()));
}
} // namespace

PtySession::PtySession(const PtyLaunch& launch) {
  // Everything that allocates is done before the fork. The pointer lists point into these strings,
  // which have to stay unchanged until the child's execve.
  const std::vector<std::string> environment = environmentFor(launch);
  std::vector<char*> envp;
  for (const std::string& entry : environment)
    envp.push_back(const_cast<char*>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string program = launch.program.string();
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : launch.arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const std::string folder = launch.folder.string();

  std::lock_guard lock(forking);
  winsize size{launch.rows, launch.columns,
               static_cast<unsigned short>(launch.columns * launch.cellWidth),
               static_cast<unsigned short>(launch.rows * launch.cellHeight)};
  // The program is told the full size, but the grid is capped at what its arrays hold.
  grid.rows = std::min<int>(launch.rows, TerminalGrid::MostRows);
  grid.columns = std::min<int>(launch.columns, TerminalGrid::MostColumns);
  int slave = -1;
  // Both ends close on exec, so the child keeps the terminal only through dup2, whose copies lack
  // that flag. The master does not block, so type and readFor get EAGAIN instead of hanging. The
  // modes are saved before the program can change them.
  if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
    throw std::runtime_error("openpty failed");
  ::fcntl(master, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave, F_SETFD, FD_CLOEXEC);
  ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
  ::tcgetattr(slave, &original);
  int out[2] = {-1, -1}, err[2] = {-1, -1};
  if (launch.outputToPipes && ::pipe2(out, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");
  if ((launch.outputToPipes || launch.errorToPipe) && ::pipe2(err, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe2 failed");
  int null = launch.inputFromNull ? ::open("/dev/null", O_RDONLY | O_CLOEXEC) : -1;

  pid = ::fork();
  if (pid < 0)
    throw std::runtime_error("fork failed");
  // The child needs a session of its own before the slave can become its controlling terminal,
  // through which a typed Ctrl-C or a hang-up reaches it as a signal.
  if (pid == 0) {
    // Only async-signal-safe calls from here: other threads of the test may hold locks.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Signals ignored by the test process would stay ignored across execve.
    for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGPIPE})
      ::signal(sig, SIG_DFL);
    ::setsid();
    ::ioctl(slave, TIOCSCTTY, 0);
    ::dup2(null >= 0 ? null : slave, STDIN_FILENO);
    ::dup2(launch.outputToPipes ? out[1] : slave, STDOUT_FILENO);
    ::dup2(err[1] >= 0 ? err[1] : slave, STDERR_FILENO);
    // waitEnd reports 126 for a folder that cannot be entered and 127 for a program that cannot be
    // started.
    if (::chdir(folder.c_str()) != 0)
      ::_exit(126);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  // While the parent held these ends open, its reads would not see the end of the child's output.
  closeFd(slave);
  closeFd(null);
  closeFd(out[1]);
  closeFd(err[1]);
  outputPipe = out[0];
  errorPipe = err[0];
}

PtySession::~PtySession() {
  // Once waitEnd has collected the child, its pid may belong to another process and must not be
  // killed.
  if (pid > 0 && !ended) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
  closeFd(master);
  closeFd(outputPipe);
  closeFd(errorPipe);
}

void PtySession::type(std::string_view keys) {
  while (!keys.empty()) {
    ssize_t n = ::write(master, keys.data(), keys.size());
    if (n > 0) {
      keys.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      // The terminal's input is full: wait up to 100 ms for room, then try again. Errors other
      // than this and an interruption drop the remaining keys.
      pollfd out{master, POLLOUT, 0};
      ::poll(&out, 1, 100);
    } else if (n < 0 && errno != EINTR) {
      return;
    }
  }
}

// False means that no stream is left to read; a timeout still returns true. Each call reads at
// most 4096 bytes from a stream, so callers loop.
bool PtySession::readFor(Millis timeout) {
  struct Stream {
    int* fd;
    std::string* into;
  };
  Stream streams[] = {
      {&master, &output}, {&outputPipe, &standardOutput}, {&errorPipe, &standardError}};
  pollfd fds[3];
  Stream* of[3];
  nfds_t count = 0;
  for (Stream& s : streams)
    if (*s.fd >= 0 && !(s.fd == &master && masterAtEnd_)) {
      fds[count] = {*s.fd, POLLIN, 0};
      of[count++] = &s;
    }
  if (count == 0)
    return false;
  if (::poll(fds, count, static_cast<int>(timeout.count())) <= 0)
    return true;
  for (nfds_t i = 0; i < count; ++i) {
    if (fds[i].revents == 0)
      continue;
    char bytes[4096];
    ssize_t n = ::read(fds[i].fd, bytes, sizeof bytes);
    if (n > 0) {
      of[i]->into->append(bytes, static_cast<std::size_t>(n));
      if (of[i]->fd == &master)
        TerminalGrids::feed(grid, {bytes, static_cast<std::size_t>(n)});
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The terminal stays open for its modes; the pipes are done with.
      if (of[i]->fd == &master)
        masterAtEnd_ = true;
      else
        closeFd(*of[i]->fd);
    }
  }
  return true;
}

// Text already on the grid counts at once, even if it was drawn before the last key was typed.
bool PtySession::waitForText(std::string_view text, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!TerminalGrids::shows(grid, text)) {
    if (Clock::now() >= deadline || !readFor(std::min(left(deadline), Millis(100))))
      return TerminalGrids::shows(grid, text);
  }
  return true;
}

// Takes the whole duration even if the program ends early, as it sleeps out the rest when nothing
// is left to read.
void PtySession::pump(Millis duration) {
  const auto deadline = Clock::now() + duration;
  while (Clock::now() < deadline)
    if (!readFor(left(deadline)))
      std::this_thread::sleep_until(deadline);
}

void PtySession::signal(int sig) {
  ::kill(pid, sig);
}

// Closing the master hangs up the child's terminal. The pipes, if there are any, can still be
// read.
void PtySession::hangUp() {
  closeFd(master);
}

// Gives no value if the program still runs at the deadline. Later calls return the stored end
// without waiting for the child again.
std::optional<PtyExit> PtySession::waitEnd(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!ended) {
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      ended = WIFEXITED(status) ? PtyExit{true, WEXITSTATUS(status), 0}
                                : PtyExit{false, -1, WTERMSIG(status)};
      break;
    }
    if (Clock::now() >= deadline)
      return std::nullopt;
    // Reading goes on while waiting, because a program whose output nobody takes blocks on the
    // full terminal and would not end. The pause stops the loop from spinning once all streams are
    // done.
    if (!readFor(std::min(left(deadline), Millis(50))))
      std::this_thread::sleep_for(Millis(10));
  }
  // What the program wrote before it ended may still be on its way through the terminal.
  const auto drained = Clock::now() + Millis(2000);
  // A quiet stream that is still open returns true, so this lasts until every stream has ended or
  // the two seconds are over.
  while (Clock::now() < drained && readFor(Millis(100))) {
  }
  return ended;
}

// Asked through the master, which stays open after the program's end, so the modes it left can be
// compared with the original ones.
termios PtySession::modes() const {
  termios now{};
  ::tcgetattr(master, &now);
  return now;
}
