#pragma once
#include "console/device/device_state.h"
#include <string_view>

namespace rideo {

// The writing rules shared by printing, line entry and the fatal report.
namespace TextWriter {
// Writes characters at the cursor with the pending wrap; code 13 is a line end unless
// `glyphsOnly`.
void write(DeviceState& state, std::string_view text, bool glyphsOnly = false);
// Writes an item: a line end first when it does not fit the rest of the row.
void writeItem(DeviceState& state, std::string_view text, bool glyphsOnly = false);
void lineEnd(DeviceState& state);
} // namespace TextWriter
} // namespace rideo
