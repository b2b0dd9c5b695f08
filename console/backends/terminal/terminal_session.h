#pragma once
#include <string_view>

namespace rideo {

// The terminal's mode while the program runs in it: raw input without echo or signal keys,
// and the alternate screen. Every way out puts the terminal back as it was: end(), exit,
// an uncaught exception, SIGTERM, SIGHUP, SIGINT, SIGQUIT and the crash signals. A stop
// (SIGTSTP) puts it back too and a continue takes it again.
namespace TerminalSession {
// `wakeFd` (a non-blocking pipe's write end) gets a byte after every resize and continue;
// the screen must then be drawn whole.
void begin(int inputFd, int outputFd, int wakeFd);
// Kitty's images are taken off the screen whenever the terminal is put back.
void showsKittyImages();
// The terminal's sixteen colours are set by `set` (OSC 4, which the caller sends, and
// which must live to the end) while the terminal is ours: put back whenever the terminal
// is, and set again after a continue. Empty: they were put back already.
void setsPalette(std::string_view set);
// Safe to call more than once, and without begin().
void end();
} // namespace TerminalSession
} // namespace rideo
