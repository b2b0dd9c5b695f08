/*
 * Starts the real program in a pseudo-terminal, ends it by a signal, Ctrl-C, a hang-up, a bad
 * picture file or a missing output terminal, and checks what it leaves behind. A test gets its
 * folder and launch first, then drives the session by waiting for a text before typing the next
 * keys. Two scanners judge the captured bytes: one replays escape sequences to find the terminal's
 * last state, the other lists bytes that are no shown text. Cases that run on threads only collect
 * outcomes; the assertions on them follow on the test's own thread, after the threads are done.
 */
#include "console/glyphs/utf8.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/pty_session.h"
#include "tests/support/address_sanitizer.h"
#include <csignal>
#include <cstring>
#include <future>
#include <gtest/gtest.h>
#include <regex>
#include <type_traits>

using namespace rideo;

// The real program in a pseudo-terminal, ended in every way it can end.
namespace {
const std::vector<std::string> Utf8Locale = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
const std::vector<std::string> PlainLocale = {"LANG=C", "LC_ALL=C"};

// The folder is named after `name`, so cases that run at the same time must pass different names.
// copy_file throws if the picture file is already there, which is why the folder has to be fresh.
PtyLaunch launchIn(const std::string& name, bool withPictures = true,
                   std::vector<std::string> environment = Utf8Locale) {
  PtyLaunch launch{TestPaths::freshFolder("pty-" + name), std::move(environment)};
  if (withPictures)
    std::filesystem::copy_file(RIDEO_PICTURE_FILE, launch.folder / "spinloge.pic");
  return launch;
}

void writeFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
  // Truncates a file that exists. The stream's destructor closes it on return, so a program
  // started after the call finds all the bytes.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::vector<unsigned char> readFile(const std::filesystem::path& path) {
  // A file that cannot be opened gives an empty vector rather than an exception, and the caller's
  // size check then reports it.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Enter typed in the title's pause ends it and, kept, answers the warning after its warble;
// a key typed before the pause would not end it.
bool pastTitle(PtySession& s) {
  if (!s.waitForText("VERSION 1.0 * AUGUST 1990"))
    return false;
  s.type("\r");
  return true;
}

bool toMenu(PtySession& s) {
  // Stops at the first text that does not come: no further keys are typed, and the caller gets
  // false to keep as its `reached`.
  return pastTitle(s) && answer(s, " Select User - ", "1\r") && s.waitForText("SELECTION:");
}

// What the terminal is left in, after every sequence the program sent it.
struct TerminalState {
  // The defaults describe a terminal that was sent nothing, so a run that writes no sequence at
  // all counts as restored.
  bool alternateScreen = false;
  bool cursorShown = true;
  bool attributesReset = true;
  std::size_t restoredAt = std::string::npos; // where the alternate screen was left last
};

// Finds each CSI sequence and splits it into parameters and final byte, later ones overriding
// earlier ones. For ESC [ ? 2 5 l the inner loop passes over `?25` and stops at `l`, which sets
// cursorShown to false.
TerminalState stateAfter(std::string_view output) {
  TerminalState state;
  for (std::size_t at = output.find("\x1b["); at != std::string_view::npos;
       at = output.find("\x1b[", at + 1)) {
    std::size_t end = at + 2;
    while (end < output.size() && output[end] >= 0x20 && output[end] <= 0x3f)
      ++end;
    // A sequence cut off by the end of the output changes nothing.
    if (end >= output.size())
      break;
    const std::string_view parameters = output.substr(at + 2, end - at - 2);
    const char final = output[end];
    // Only a bare `m` or `0m` counts as a reset. `0;37m` resets too but sets a colour after it, so
    // it leaves attributesReset false.
    if (final == 'm')
      state.attributesReset = parameters.empty() || parameters == "0";
    if (parameters == "?1049" && (final == 'h' || final == 'l')) {
      state.alternateScreen = final == 'h';
      // The offset is that of the ESC byte itself. Callers that look for something after the
      // restore start at restoredAt + 1, those that want the restored screen's text start at
      // restoredAt.
      if (final == 'l')
        state.restoredAt = at;
    }
    if (parameters == "?25" && (final == 'h' || final == 'l'))
      state.cursorShown = final == 'h';
  }
  return state;
}

// Everything that is not text a terminal shows: control bytes outside the escape sequences
// we send, a lone or malformed escape, and C1 controls whether encoded or raw.
std::vector<std::string> unsafeBytes(std::string_view output) {
  std::vector<std::string> found;
  auto note = [&](std::size_t at, const char* what) {
    // Gives entries such as `control byte 0x01 at 5`. The cast to unsigned char matters where char
    // is signed: 0x9B would otherwise be widened to FFFFFF9B.
    char text[64];
    std::snprintf(text, sizeof text, "%s 0x%02X at %zu", what,
                  static_cast<unsigned char>(output[at]), at);
    found.emplace_back(text);
  };
  for (std::size_t at = 0; at < output.size();) {
    const auto b = static_cast<unsigned char>(output[at]);
    if (b == 0x1b) {
      std::size_t end = at + 1;
      // The graphics query and images: a string of printable bytes closed by ESC \.
      if (end < output.size() && (output[end] == '_' || output[end] == 'P')) {
        std::size_t close = output.find("\x1b\\", end);
        // A string that is never closed, or that holds a byte outside 0x20 to 0x7e, is not
        // skipped. It falls through to the CSI test, fails there because no `[` follows the ESC,
        // and is noted.
        bool printable = close != std::string_view::npos;
        for (std::size_t k = end + 1; printable && k < close; ++k)
          printable = output[k] >= 0x20 && output[k] <= 0x7e;
        if (printable) {
          at = close + 2;
          continue;
        }
      }
      bool wellFormed = end < output.size() && output[end] == '[';
      if (wellFormed) {
        ++end;
        while (end < output.size() && output[end] >= 0x20 && output[end] <= 0x3f)
          ++end;
        wellFormed = end < output.size() && output[end] >= 0x40 && output[end] <= 0x7e;
      }
      if (!wellFormed) {
        note(at, "escape outside a CSI sequence");
        // Steps over the ESC alone, so that the bytes after it are still examined one by one and a
        // control byte hidden in a broken sequence gets its own entry.
        ++at;
      } else {
        at = end + 1;
      }
      continue;
    }
    // Bell, backspace, line feed and carriage return pass; a tab (0x09) does not and is noted.
    if ((b < 0x20 && b != '\a' && b != '\b' && b != '\n' && b != '\r') || b == 0x7f) {
      note(at, "control byte");
      ++at;
      continue;
    }
    if (b < 0x80) {
      ++at;
      continue;
    }
    // Raw bytes 0x80 to 0x9F are C1 controls to an eight-bit terminal; so is U+0080 to U+009F.
    if (b == 0xc2 && at + 1 < output.size() && static_cast<unsigned char>(output[at + 1]) >= 0x80 &&
        static_cast<unsigned char>(output[at + 1]) <= 0x9f) {
      // The second byte of the pair equals the low byte of the code point: C2 9B is U+009B. So the
      // note at `at + 1` prints the right number behind `U+00`.
      note(at + 1, "C1 control U+00");
      at += 2;
      continue;
    }
    const Utf8::Decoded d = Utf8::first(output.substr(at));
    // Of the bytes that start no valid character only 0x80 to 0x9F are noted. A stray 0xFF is
    // passed over, as it is no control code.
    if (d.status != Utf8::Status::Valid) {
      if (b <= 0x9f)
        note(at, "raw C1 control byte");
      ++at;
      continue;
    }
    // Jumps over the whole character, since continuation bytes may lie in the C1 range without
    // being controls: U+2588 is E2 96 88.
    at += d.length;
  }
  return found;
}

// Compares field by field, since a memcmp of the whole structure could also compare padding bytes.
// Line speeds are left out.
bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

// What a run leaves behind, copied out of its session.
struct Ending {
  bool reached = false; // the road up to the fault went as planned
  std::optional<PtyExit> exit;
  std::string output;
  termios original{};
  termios left{};
};

Ending endingOf(PtySession& s, bool reached) {
  // Waited for before anything is copied, so that the output and modes below are those after the
  // end. An empty optional means that the program did not end in time.
  const std::optional<PtyExit> exit = s.waitEnd();
  return {reached, exit, s.output, s.original, s.modes()};
}

// ECHO and ICANON are tested on their own as well: if the terminal had lacked them from the start,
// equal modes alone would prove nothing.
void expectRestored(const Ending& e) {
  const TerminalState state = stateAfter(e.output);
  EXPECT_FALSE(state.alternateScreen) << "still on the alternate screen";
  EXPECT_TRUE(state.cursorShown) << "cursor left hidden";
  EXPECT_TRUE(state.attributesReset) << "colours left set";
  EXPECT_TRUE(e.left.c_lflag & ECHO);
  EXPECT_TRUE(e.left.c_lflag & ICANON);
  EXPECT_TRUE(sameModes(e.left, e.original)) << "terminal modes differ from before the run";
}

// Runs every case on a thread of its own and returns the outcomes in the order of the cases, so
// outcomes[i] belongs to cases[i]. The threads hold references into `cases`, which stays alive
// because all of them are waited for before the return. An exception thrown by a run comes out of
// get().
template <typename Case, typename Run> auto inParallel(const std::vector<Case>& cases, Run run) {
  using Outcome = std::invoke_result_t<Run, const Case&>;
  std::vector<std::future<Outcome>> running;
  for (const Case& c : cases)
    running.push_back(std::async(std::launch::async, run, std::cref(c)));
  std::vector<Outcome> outcomes;
  for (auto& r : running)
    outcomes.push_back(r.get());
  return outcomes;
}

// Profile file: two set-up riders. Level 1 does not decay, so an edit with nothing but a
// new name saves exactly `Edited`.
const std::vector<std::string> AnnDates = {"03-10-2025", "03-08-2025", "03-06-2025", "03-04-2025"};
// Must stay below AnnDates: variables of one file are initialised from top to bottom, and this one
// reads it.
const std::vector<unsigned char> Ann = riderRecord("Ann", 35, 1, "03-01-2025", AnnDates);
const std::vector<unsigned char> Edited = riderRecord("Zed", 35, 1, "03-01-2025", AnnDates);
// The neighbour in slot 2, whom no case edits, so a save that runs over the end of slot 1 shows as
// a change in him.
const std::vector<unsigned char> Bob =
    riderRecord("Bob", 40, 5, "02-01-2025", {"02-20-2025", "02-18-2025", "", ""});

// Records are 74 bytes and lie end to end: slot 1 is bytes 0 to 73, slot 2 bytes 74 to 147.
std::vector<unsigned char> twoRiders() {
  std::vector<unsigned char> bytes = Ann;
  bytes.insert(bytes.end(), Bob.begin(), Bob.end());
  return bytes;
}

// Answers the edit prompts in order and stops with `lastPrompt` shown but unanswered. For "NEW
// LEVEL: " it types E, Zed and 0, then waits for the level prompt. A text that matches no prompt,
// such as "", answers all four. The zeros keep age and level, which is why `Edited` still has 35
// and 1.
bool editUpTo(PtySession& s, std::string_view lastPrompt) {
  struct Step {
    std::string_view prompt, keys;
  };
  static constexpr Step Steps[] = {{"  Edit Selection - ", "E\r"},
                                   {"NEW NAME: ", "Zed\r"},
                                   {"NEW AGE: ", "0\r"},
                                   {"NEW LEVEL: ", "0\r"}};
  s.type("E\r");
  for (const Step& step : Steps) {
    if (step.prompt == lastPrompt)
      return s.waitForText(step.prompt);
    if (!answer(s, step.prompt, step.keys))
      return false;
  }
  return true;
}

// What slot 1 may hold after the kill. KeptOrSaved is for a kill that races the save: either
// record will do, but it has to be whole.
enum class SlotOne { Kept, KeptOrSaved, Saved };

struct KillCase {
  std::string name;
  // A plain function pointer, so the lambdas below can capture nothing and the threads share no
  // state through them.
  bool (*drive)(PtySession&); // from the menu up to the kill
  SlotOne expected;
};

const std::vector<KillCase> KillCases = {
    {"countdown",
     [](PtySession& s) {
       s.type("S\r");
       if (!s.waitForText("Prepare to start..."))
         return false;
       s.pump(Millis(1500));
       return true;
     },
     SlotOne::Kept},
    {"nameprompt",
     [](PtySession& s) {
       if (!editUpTo(s, "NEW NAME: "))
         return false;
       s.type("Zed"); // half typed
       // Time for the program to read the three letters. No Enter follows, so the name is never
       // entered.
       s.pump(Millis(300));
       return true;
     },
     SlotOne::Kept},
    {"saving",
     [](PtySession& s) {
       if (!editUpTo(s, "NEW LEVEL: "))
         return false;
       s.type("0\r");
       s.pump(Millis(3)); // somewhere in the save, or just before or after it
       return true;
     },
     SlotOne::KeptOrSaved},
    {"saved", [](PtySession& s) { return editUpTo(s, "") && s.waitForText("SELECTION:"); },
     SlotOne::Saved},
};

struct KillOutcome {
  bool reached = false;
  std::vector<unsigned char> bytes;
};

// Runs on a worker thread and therefore asserts nothing; `reached` and the bytes go back to the
// test. The profile file has to be written before the session starts.
KillOutcome killAt(const KillCase& c) {
  const PtyLaunch launch = launchIn("kill-" + c.name);
  writeFile(launch.folder / "spinlog.dat", twoRiders());
  PtySession s(launch);
  KillOutcome outcome;
  outcome.reached = toMenu(s) && c.drive(s);
  // Sent even if the road failed. SIGKILL cannot be caught, so the program gets no chance to
  // finish or tidy a write, and the file is read only after the wait.
  s.signal(SIGKILL);
  s.waitEnd();
  outcome.bytes = readFile(launch.folder / "spinlog.dat");
  return outcome;
}

TEST(Faults, KilledProgramLeavesEverySavedRecordWhole) {
  const std::vector<KillOutcome> outcomes = inParallel(KillCases, killAt);
  for (std::size_t i = 0; i < KillCases.size(); ++i) {
    SCOPED_TRACE(KillCases[i].name);
    const KillOutcome& o = outcomes[i];
    EXPECT_TRUE(o.reached);
    // Slot 1 lies inside the file: no save may lengthen or shorten it.
    ASSERT_EQ(o.bytes.size(), 2 * 74u);
    // Relies on the size having been asserted above: with a shorter file these iterators would run
    // past its end.
    const std::vector<unsigned char> one(o.bytes.begin(), o.bytes.begin() + 74);
    const std::vector<unsigned char> two(o.bytes.begin() + 74, o.bytes.end());
    EXPECT_EQ(two, Bob);
    switch (KillCases[i].expected) {
    case SlotOne::Kept:
      EXPECT_EQ(one, Ann);
      break;
    case SlotOne::Saved:
      EXPECT_EQ(one, Edited);
      break;
    case SlotOne::KeptOrSaved:
      EXPECT_TRUE(one == Ann || one == Edited) << "torn record";
      break;
    }
  }
}

TEST(Faults, SigtermAndSighupAtTheMenuRestoreTheTerminal) {
  const std::vector<int> signals = {SIGTERM, SIGHUP};
  const std::vector<Ending> endings = inParallel(signals, [](int sig) {
    // The signal's number keeps the two folders apart, as both runs go on at once.
    PtySession s(launchIn("signal-" + std::to_string(sig)));
    const bool reached = toMenu(s);
    s.pump(Millis(200));
    s.signal(sig);
    return endingOf(s, reached);
  });
  for (std::size_t i = 0; i < signals.size(); ++i) {
    SCOPED_TRACE(strsignal(signals[i]));
    const Ending& e = endings[i];
    EXPECT_TRUE(e.reached);
    // How the program ended, by exit or by signal, is left open here; it must only have ended and
    // restored the terminal.
    ASSERT_TRUE(e.exit) << "still running after the signal";
    expectRestored(e);
    // Nothing is drawn after the restore.
    const std::size_t restoredAt = stateAfter(e.output).restoredAt;
    ASSERT_NE(restoredAt, std::string::npos);
    EXPECT_EQ(e.output.find('\x1b', restoredAt + 1), std::string::npos);
  }
}

TEST(Faults, CtrlCAtTheMenuBreaksWithStatus130) {
  PtySession s(launchIn("break"));
  ASSERT_TRUE(toMenu(s));
  s.type("\x03");
  ASSERT_TRUE(s.waitForText("*Break*"));
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.pump(Millis(600)); // keys of the first moment are thrown away
  s.type(" ");
  const Ending e = endingOf(s, true);
  ASSERT_TRUE(e.exit);
  EXPECT_TRUE(e.exit->exited);
  // 128 + 2, the shell's number for a program ended by SIGINT, but reached here by a normal exit.
  EXPECT_EQ(e.exit->code, 130);
  expectRestored(e);
  const std::size_t restoredAt = stateAfter(e.output).restoredAt;
  ASSERT_NE(restoredAt, std::string::npos);
  // Searching from the restore skips the first report, which stood on the alternate screen and
  // vanished with it.
  EXPECT_NE(e.output.find("*Break*", restoredAt), std::string::npos)
      << "the report is not repeated on the restored terminal";
}

TEST(Faults, MissingPictureFileReportsAndWaitsForAKey) {
  PtySession s(launchIn("nopictures", false));
  ASSERT_TRUE(pastTitle(s)); // the Enter is thrown away by the report
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  const std::regex line("File not found in module SPINLOGE at address [0-9A-F]{4}:[0-9A-F]{4}");
  bool shown = false;
  for (int row = 1; row <= 25; ++row)
    shown = shown || std::regex_search(TerminalGrids::rowText(s.grid, row), line);
  EXPECT_TRUE(shown);
  s.pump(Millis(600));
  // A wait of zero only asks: an empty answer means that the program is still running.
  EXPECT_FALSE(s.waitEnd(Millis(0))) << "ended without the key";
  s.type("x");
  const Ending e = endingOf(s, true);
  ASSERT_TRUE(e.exit);
  EXPECT_TRUE(e.exit->exited);
  EXPECT_EQ(e.exit->code, 1);
  expectRestored(e);
  const std::size_t restoredAt = stateAfter(e.output).restoredAt;
  ASSERT_NE(restoredAt, std::string::npos);
  EXPECT_TRUE(std::regex_search(e.output.substr(restoredAt), line));
}

TEST(Faults, WithoutATerminalForOutputThereIsNoScreen) {
  struct Case {
    const char* name;
    bool inputFromNull;
  };
  for (const Case c :
       {Case{"input from the terminal", false}, Case{"input from /dev/null", true}}) {
    SCOPED_TRACE(c.name);
    PtyLaunch launch = launchIn(c.inputFromNull ? "pipe-null" : "pipe-tty", true, PlainLocale);
    launch.inputFromNull = c.inputFromNull;
    launch.outputToPipes = true;
    PtySession s(launch);
    const std::optional<PtyExit> exit = s.waitEnd(Millis(10000));
    ASSERT_TRUE(exit) << "waits for something that never comes";
    EXPECT_TRUE(exit->exited);
    EXPECT_NE(exit->code, 0);
    // A separate check, because unsafeBytes accepts well-formed sequences, while a pipe must get
    // no escape at all.
    EXPECT_EQ(s.standardOutput.find('\x1b'), std::string::npos);
    EXPECT_EQ(unsafeBytes(s.standardOutput), std::vector<std::string>{});
    EXPECT_FALSE(s.standardError.empty()) << "no message";
    EXPECT_EQ(s.standardError.find('\x1b'), std::string::npos);
    EXPECT_EQ(unsafeBytes(s.standardError), std::vector<std::string>{});
    // Where the program reads from the terminal, it must neither write there nor change its modes.
    if (!c.inputFromNull) {
      EXPECT_EQ(s.output, "") << "wrote to the terminal it reads from";
      EXPECT_TRUE(sameModes(s.modes(), s.original));
    }
  }
}

// The name is built in pieces because a string made from a literal without a length would stop at
// the zero byte. It comes to 9 + 1 + 8 = 18 bytes.
TEST(Faults, NoControlBytesReachTheTerminalInAnyLocale) {
  // A name of control codes, a lone CSI and a zero byte, shown on the selection and the menu.
  const std::string name = std::string("A\x01\x07\x1b[2J\x9b\x7f", 9) + std::string(1, '\0') +
                           "\r\n\b\t\x0e\x1f\xff"
                           "Z";
  const std::vector<std::vector<std::string>> locales = {PlainLocale, Utf8Locale};
  const std::vector<Ending> endings =
      inParallel(locales, [&](const std::vector<std::string>& locale) {
        // substr(5) cuts off `LANG=`, which gives the folders the endings `C` and `C.UTF-8`.
        const PtyLaunch launch = launchIn("locale-" + locale[0].substr(5), true, locale);
        writeFile(launch.folder / "spinlog.dat", riderRecord(name, 35, 1, "03-01-2025", AnnDates));
        PtySession s(launch);
        bool reached = toMenu(s);
        s.type("X\r");
        return endingOf(s, reached);
      });
  for (std::size_t i = 0; i < locales.size(); ++i) {
    SCOPED_TRACE(locales[i][1]);
    const Ending& e = endings[i];
    EXPECT_TRUE(e.reached);
    ASSERT_TRUE(e.exit);
    EXPECT_TRUE(e.exit->exited);
    EXPECT_EQ(e.exit->code, 0);
    expectRestored(e);
    EXPECT_EQ(unsafeBytes(e.output), std::vector<std::string>{});
  }
}
} // namespace

namespace {

// The program started by the shell with a set-up of its own before the exec.
PtyLaunch throughShell(PtyLaunch launch, const std::string& setUp) {
  // The word after the script becomes the shell's $0, so the path needs no quoting inside the
  // script. exec replaces the shell, so signals and exit status are the program's own. This line
  // must come before the next, which overwrites the path.
  launch.arguments = {"-c", setUp + "; exec \"$0\"", launch.program.string()};
  launch.program = "/bin/sh";
  return launch;
}

bool rowShows(const PtySession& s, const std::regex& pattern) {
  for (int row = 1; row <= 25; ++row)
    if (std::regex_search(TerminalGrids::rowText(s.grid, row), pattern))
      return true;
  return false;
}

TEST(Faults, TerminalGoneWhileTheReportWaitsLeavesTheLineOnStandardError) {
  // As under nohup, so the hang-up ends the wait rather than the program.
  PtyLaunch launch = throughShell(launchIn("hangup-report", false), "trap '' HUP");
  // Standard error has to lead away from the terminal, or the line would be lost with it.
  launch.errorToPipe = true;
  PtySession s(launch);
  ASSERT_TRUE(pastTitle(s));
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.hangUp();
  const std::optional<PtyExit> exit = s.waitEnd();
  ASSERT_TRUE(exit) << "still waiting for a key from a terminal that is gone";
  EXPECT_TRUE(exit->exited) << strsignal(exit->signal);
  EXPECT_EQ(exit->code, 1);
  EXPECT_TRUE(std::regex_search(s.standardError,
                                std::regex("^File not found" + std::string(" in module SPINLOGE"))))
      << s.standardError;
}

TEST(Faults, OutOfMemoryIsAFatalReport) {
#ifdef RIDEO_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory does not fit a limit on the address space";
#endif
  // A picture file of 4 GiB of zero bytes (sparse, so it takes no disk) read under a limit
  // of 1 GiB of address space.
  PtyLaunch launch = launchIn("out-of-memory", false);
  // resize_file needs an existing file, so an empty one is made and closed first.
  std::ofstream(launch.folder / "spinloge.pic").close();
  std::filesystem::resize_file(launch.folder / "spinloge.pic", std::uintmax_t{4} << 30);
  // The shell counts in KiB: 1048576 × 1024 bytes is 1 GiB. The limit outlives the exec and so
  // holds for the program.
  PtySession s(throughShell(launch, "ulimit -v 1048576"));
  ASSERT_TRUE(pastTitle(s));
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  const std::regex line("Out of memory in module SPINLOGE at address [0-9A-F]{4}:[0-9A-F]{4}");
  EXPECT_TRUE(rowShows(s, line));
  s.pump(Millis(600));
  s.type("x");
  const Ending e = endingOf(s, true);
  ASSERT_TRUE(e.exit);
  EXPECT_TRUE(e.exit->exited) << strsignal(e.exit->signal);
  EXPECT_EQ(e.exit->code, 1);
  expectRestored(e);
  const std::size_t restoredAt = stateAfter(e.output).restoredAt;
  ASSERT_NE(restoredAt, std::string::npos);
  EXPECT_TRUE(std::regex_search(e.output.substr(restoredAt), line));
}
} // namespace
