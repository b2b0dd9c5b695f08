#include "console/fatal.h"
#include "console/clock.h"
#include "console/device/device_state.h"
#include "console/device/keyboard.h"
#include "console/device/text_writer.h"
#include "console/files.h"
#include "console/speaker.h"
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace {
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

// Steps after the report line; any failure while reporting is dropped, as the program
// is ending anyway.
void closeAndWait() {
  Files::closeAll();
  DeviceState& state = deviceState();
  if (!state.backend)
    return;
  try {
    if (state.backend->interactive()) {
      TextWriter::lineEnd();
      TextWriter::write("Hit any key to return to system");
      const Clock::Deadline moment = Clock::after(0.25);
      while (!Clock::reached(moment))
        Keyboard::pump(moment.at);
      Keyboard::discardAll();
      const std::uint64_t presses = state.keyPresses;
      while (state.keys.empty() && state.keyPresses == presses)
        Keyboard::pump(std::nullopt);
      TextWriter::lineEnd();
    }
  } catch (const BreakRequest&) {
  } catch (const QuitRequest&) {
  }
  try {
    Speaker::stop();
    state.backend->present(state.screen);
  } catch (...) {
  }
}
} // namespace

void fail(std::string message, Where where) {
  throw FatalError{std::move(message), where};
}

std::string addressOf(Where where) {
  std::string_view file = where.file_name();
  if (auto slash = file.rfind('/'); slash != std::string_view::npos)
    file.remove_prefix(slash + 1);
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", crc16(file),
                static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

int reportFatal(const FatalError& error) {
  std::string& reportLine = deviceState().reportLine;
  reportLine = error.message + " in module SPINLOGE at address " + addressOf(error.where);
  if (deviceState().backend) {
    TextWriter::lineEnd();
    TextWriter::write(reportLine);
    TextWriter::lineEnd();
  }
  closeAndWait();
  return 1;
}

int reportBreak() {
  std::string& reportLine = deviceState().reportLine;
  reportLine = "*Break*";
  Keyboard::discardAll();
  if (deviceState().backend)
    TextWriter::write(reportLine);
  closeAndWait();
  return 130;
}

int normalEnd() {
  deviceState().reportLine.clear();
  Files::closeAll();
  DeviceState& state = deviceState();
  if (state.backend) {
    Speaker::stop();
    state.backend->present(state.screen); // the last screen, as the program left it
  }
  return 0;
}

const std::string& lastReport() {
  return deviceState().reportLine;
}
