#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <utility>
#include <vector>

// The terminal's screen (80x25 unless the launch says otherwise) as the bytes sent to it
// draw it; enough of the ANSI sequences to find texts, since the program skips cells that
// did not change.
struct TerminalGrid {
  static constexpr int MostRows = 60;
  static constexpr int MostColumns = 200;
  int rows = 25;
  int columns = 80;
  std::array<std::array<char32_t, MostColumns>, MostRows> cells{};
  std::array<std::array<std::uint8_t, MostColumns>, MostRows> backgrounds{}; // ANSI 0 to 15
  std::uint8_t background = 0; // the background colour set last
  int row = 1;
  int column = 1;
  std::string unparsed; // a sequence or character cut between two reads
};

namespace TerminalGrids {
void feed(TerminalGrid& grid, std::string_view bytes);
std::string rowText(const TerminalGrid& grid, int row); // UTF-8, blanks as spaces
// Where a text first shows: its row and the column of its first character; {0, 0}: nowhere.
std::pair<int, int> find(const TerminalGrid& grid, std::string_view text);
bool shows(const TerminalGrid& grid, std::string_view text);
} // namespace TerminalGrids

// How the real program is started.
struct PtyLaunch {
  std::filesystem::path folder;              // its current directory
  std::vector<std::string> environment = {}; // NAME=value over the inherited ones; NAME: none
  bool inputFromNull = false;                // stdin /dev/null instead of the terminal
  bool outputToPipes = false;                // stdout and stderr pipes instead of the terminal
  bool errorToPipe = false;                  // stderr alone a pipe
  std::filesystem::path program = RIDEO_BINARY;
  std::vector<std::string> arguments = {}; // after the program's name
  unsigned short rows = 25;                // the terminal's size
  unsigned short columns = 80;
  unsigned short cellWidth = 0; // a cell's pixels as the kernel tells them; 0: not told
  unsigned short cellHeight = 0;
};

struct PtyExit {
  bool exited = false; // else ended by `signal`
  int code = -1;
  int signal = 0;
};

using Millis = std::chrono::milliseconds;
inline constexpr Millis RoadWait{30000}; // a step of the road, with room for a loaded machine

// The program in a pseudo-terminal (80x25 unless asked) with TERM=xterm-256color and no display;
// killed when the session ends while it still runs.
struct PtySession {
  explicit PtySession(const PtyLaunch& launch);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void type(std::string_view keys);
  // Waits for a text on the screen; false at the timeout.
  bool waitForText(std::string_view text, Millis timeout = RoadWait);
  // Reads what comes for a while, so the program never blocks on a full terminal.
  void pump(Millis duration);
  void signal(int sig);
  // Closes the terminal's master side, as when the terminal window goes away.
  void hangUp();
  // Reads to the end of the output once the program has ended.
  std::optional<PtyExit> waitEnd(Millis timeout = RoadWait);
  // The terminal's modes as the program left them (or as they are now).
  termios modes() const;

  pid_t pid = -1;
  int master = -1;
  int outputPipe = -1;
  int errorPipe = -1;
  termios original{};                        // before the program started
  std::string output;                        // everything written to the terminal
  std::string standardOutput, standardError; // when they are pipes
  TerminalGrid grid;
  std::optional<PtyExit> ended;

private:
  bool readFor(Millis timeout); // false once every stream is at its end
  bool masterAtEnd_ = false;
};

// Waits for a prompt, then types the keys; false when the prompt never shows.
inline bool answer(PtySession& s, std::string_view prompt, std::string_view keys) {
  if (!s.waitForText(prompt))
    return false;
  s.type(keys);
  return true;
}

// From the title, as the first rider, to the main menu; false when a step never shows.
inline bool titleToMenu(PtySession& s) {
  return answer(s, "VERSION 1.0 * AUGUST 1990", "\r") && answer(s, " Select User - ", "1\r") &&
         s.waitForText("SELECTION:");
}
