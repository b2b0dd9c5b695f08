#pragma once
#include "console/backends/terminal/graphics_mode.h"

namespace rideo {

// The start-up queries asked once and waited for, as the terminal backend asks them, for a
// page that is printed and left on the terminal's own screen.
namespace TerminalAnswers {
// Asks the terminal on `input` and `output` (the same one, in the foreground) and waits for
// its device attributes at most TerminalProbe::Limit, with its echo off meanwhile; the
// signals that end or stop the program wait until its modes are back. Keys typed meanwhile
// are read with the replies and dropped. Nothing is asked where the two are not one
// terminal ours to read: the replies then say nothing.
TerminalReplies ask(int input, int output, bool askKitty);
} // namespace TerminalAnswers
} // namespace rideo
