/*
 * Ends a run: throws and reports fatal errors, reports a break, and closes down after a normal
 * end. A report is composed in the reportLine of the DeviceState, drawn on the screen if a backend
 * is attached, and kept so that repeatReport can write it to standard error later. Both kinds of
 * report finish through closeAndWait. reportEscaped stands apart: it uses neither the device state
 * nor the screen and writes its line at once.
 */
#include "console/fatal.h"
#include "console/clock.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/device/text_writer.h"
#include "console/devices.h"
#include "console/files.h"
#include "console/speaker.h"
#include "console/system/write_all.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace rideo {

namespace {
using ReportLine = std::array<char, 192>;

// CRC-16/CCITT of the source file's base name: a fixed number for each file.
std::uint16_t crc16(std::string_view text) {
  std::uint16_t crc = 0xFFFF;
  for (char c : text) {
    crc ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(c) << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

// The folders are cut off, so the place of the source tree does not change the address. Two groups
// of four hex digits, the colon and the final zero take 10 of the 16 characters.
void writeAddress(char (&text)[16], Where where) noexcept {
  std::string_view file = where.file_name();
  if (auto slash = file.rfind('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  std::snprintf(text, sizeof text, "%04X:%04X", crc16(file),
                static_cast<unsigned>(where.line() & 0xFFFF));
}

// Composed without allocating: the report may be one of no memory left.
void compose(ReportLine& line, std::string_view message, Where where) noexcept {
  char address[16];
  writeAddress(address, where);
  // A text too long for the array is cut and still ends with a zero, so a long message can lose
  // the address.
  std::snprintf(line.data(), line.size(), "%.*s in module SPINLOGE at address %s",
                static_cast<int>(message.size()), message.data(), address);
}

void writeLine(std::string_view line) noexcept {
  System::writeAll(STDERR_FILENO, line.data(), line.size());
  System::writeAll(STDERR_FILENO, "\n", 1);
}

// The report on the screen; a failure while it is drawn leaves the rest of it out. The
// line itself reaches standard error once the display is restored.
template <typename Step> void onScreen(Step step) {
  try {
    step();
  } catch (const std::exception&) {
  } catch (const BreakRequest&) {
  } catch (const QuitRequest&) {
  }
}

// Steps after the report line.
void closeAndWait() {
  // Comes before any drawing, so the files are closed even when there is no backend or the screen
  // fails.
  Files::closeAll();
  DeviceState& state = Devices::state();
  if (!state.backend)
    return;
  onScreen([&] {
    if (!state.backend->interactive())
      return;
    TextWriter::lineEnd(state);
    TextWriter::write(state, "Hit any key to return to system");
    const Clock::Deadline moment = Clock::after(0.25);
    // Keys that arrive in this quarter second are dropped below, so typing already under way does
    // not dismiss the report.
    while (!Clock::reached(moment))
      Devices::pump(moment.at);
    Keyboard::discardAll(state);
    const std::uint64_t presses = state.keyPresses;
    // The counter lets a modifier pressed alone end the wait, though it puts no key in the buffer.
    // A break or a closed window ends it too, as an exception that onScreen catches.
    while (state.keys.empty() && state.keyPresses == presses)
      Devices::pump(std::nullopt);
    TextWriter::lineEnd(state);
  });
  // Each in a step of its own, so that an exception caught during the wait does not skip them.
  onScreen([] { Speaker::stop(); });
  onScreen([&] { state.backend->present(state.screen); });
}
} // namespace

void fail(std::string message, Where where) {
  throw FatalError{std::move(message), where};
}

std::string addressOf(Where where) {
  char text[16];
  writeAddress(text, where);
  return text;
}

int reportFatal(const FatalError& error) {
  ReportLine& line = Devices::state().reportLine;
  compose(line, error.message, error.where);
  if (Devices::state().backend)
    onScreen([&] {
      TextWriter::lineEnd(Devices::state());
      TextWriter::write(Devices::state(), line.data());
      TextWriter::lineEnd(Devices::state());
    });
  closeAndWait();
  return 1;
}

int reportBreak() {
  ReportLine& line = Devices::state().reportLine;
  std::snprintf(line.data(), line.size(), "*Break*");
  Keyboard::discardAll(Devices::state());
  if (Devices::state().backend)
    onScreen([&] { TextWriter::write(Devices::state(), line.data()); });
  closeAndWait();
  return 130;
}

int normalEnd() {
  DeviceState& state = Devices::state();
  // Leaves repeatReport nothing to write after a normal end.
  state.reportLine[0] = '\0';
  Files::closeAll();
  if (state.backend) {
    Speaker::stop();
    state.backend->present(state.screen); // the last screen, as the program left it
  }
  return 0;
}

// The view points into the device state, so the next report or Devices::start changes what it
// shows.
std::string_view lastReport() {
  return Devices::state().reportLine.data();
}

void repeatReport() noexcept {
  if (const std::string_view line = lastReport(); !line.empty())
    writeLine(line);
}

int reportEscaped(Where where) noexcept {
  ReportLine line;
  try {
    // Rethrows the exception being handled to learn its type. The call must therefore come from
    // within a handler; with no exception active, this ends the process.
    throw;
  } catch (const FatalError& error) {
    compose(line, error.message, error.where);
  } catch (const std::bad_alloc&) {
    compose(line, "Out of memory", where);
  } catch (...) {
    compose(line, "Internal error", where);
  }
  writeLine(line.data());
  return 1;
}
} // namespace rideo
