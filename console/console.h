#pragma once
#include "console/backend/key.h"
#include "console/clock.h"
#include "console/number_format.h"
#include "console/where.h"
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

enum class ClearScope { Whole, Graphics, Text };

// The 80x25 text console: cursor, text viewport, colours, printing, line entry, key poll.
// Texts are code page 437 byte strings.
namespace Console {
void clear(ClearScope scope, Where where = Where::current());
void locate(std::optional<int> row, std::optional<int> column = std::nullopt,
            Where where = Where::current());
void setColors(std::optional<int> foreground, std::optional<int> background = std::nullopt,
               Where where = Where::current());
void setTextViewport(int top, int bottom, Where where = Where::current());

void print(std::string_view text);
void printLine(std::string_view text = {});
void printNumber(std::int16_t value);
void printNumber(float value);
void printNumberLine(std::int16_t value);
void printNumberLine(float value);
void spaces(std::int16_t count);
// Like print, but every code is shown as its character (13 included): for stored texts
// that must not move the cursor.
void printGlyphs(std::string_view text);

std::string inputText(std::string_view prompt, bool questionMark);
std::int16_t inputInteger(std::string_view prompt, bool questionMark);

// The next waiting key: "" when none, one character for a key with a code, two characters
// (code 0 and the scan code) for a key without one. Never waits.
std::string pollKey();
// The same key as the program handles it.
std::optional<Key> takeKey();
// Blocks until a key waits in the buffer or the deadline passes; true when a key waits.
bool waitForKey(Clock::Deadline deadline);
} // namespace Console
} // namespace rideo
