/*
 * Builds, at compile time, the escape sequences that give the terminal's sixteen colours the
 * shades an image shows, that put them back, and that try whether the terminal takes them. The
 * run-time functions only pick a ready sequence by graphics mode. The trial's answer goes to
 * confirmsPalette, which needs the mode the trial was made for, because sixel shades can differ
 * from the exact ones.
 */
#include "console/backends/terminal/cell_colours.h"
#include "console/backends/terminal/sixel_encoder.h"
#include <cstddef>
#include <optional>
#include <string>

namespace rideo {

namespace {
// A sequence made at compile time, so that a signal handler only writes it.
struct Sequence {
  // Room for the longest sequence, a trial of 263 characters. The sequences are constexpr, so one
  // that outgrew the array would fail to compile rather than overrun it.
  std::array<char, 512> text{};
  std::size_t size = 0;
  constexpr void add(std::string_view part) {
    for (char c : part)
      text[size++] = c;
  }
  // Higher digits go first through the recursion: 12 writes 1, then 2. Values must not be
  // negative.
  constexpr void number(int value) {
    if (value >= 10)
      number(value / 10);
    text[size++] = static_cast<char>('0' + value % 10);
  }
  constexpr void hex(std::uint8_t value) {
    constexpr std::string_view Digits = "0123456789abcdef";
    text[size++] = Digits[value >> 4];
    text[size++] = Digits[value & 15];
  }
  constexpr std::string_view view() const { return {text.data(), size}; }
};

constexpr int AskedBack = 1; // the page's blue, whose text cells showed another

constexpr Rgb throughSixel(Rgb c) {
  return {SixelEncoder::shownChannel(c.r), SixelEncoder::shownChannel(c.g),
          SixelEncoder::shownChannel(c.b)};
}

constexpr Rgb colourOf(bool sixel, int colour) {
  return sixel ? throughSixel(Palette[colour & 15]) : Palette[colour & 15];
}

constexpr Sequence setAll(bool sixel) {
  Sequence s;
  s.add("\x1b]4");
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb rgb = colourOf(sixel, colour);
    s.add(";");
    // The page's colour 1 is set as the terminal's number 4, so that a cell drawn with the usual
    // SGR number gets the page's shade.
    s.number(CellColourChoice::ansiNumber(colour));
    s.add(";rgb:");
    s.hex(rgb.r);
    s.add("/");
    s.hex(rgb.g);
    s.add("/");
    s.hex(rgb.b);
  }
  s.add("\x1b\\");
  return s;
}

constexpr Sequence resetAll() {
  Sequence s;
  s.add("\x1b]104");
  for (int number = 0; number < 16; ++number) {
    s.add(";");
    s.number(number);
  }
  s.add("\x1b\\");
  return s;
}

constexpr Sequence trial(bool sixel) {
  Sequence s = setAll(sixel);
  s.add("\x1b]4;");
  s.number(CellColourChoice::ansiNumber(AskedBack));
  // The attributes request comes last: a terminal that ignores the colour question still answers
  // this one, which tells the reader that no colour is coming.
  s.add(";?\x1b\\\x1b[c");
  return s;
}

// These have static storage, so the views handed out below stay valid for the whole run and need
// no allocation.
constexpr Sequence SetExact = setAll(false), SetSixel = setAll(true);
constexpr Sequence ResetAll = resetAll();
constexpr Sequence TrialExact = trial(false), TrialSixel = trial(true);

// One channel of an X colour: one to four hex digits, scaled to 8 bits.
std::optional<int> channel(std::string_view digits) {
  if (digits.empty() || digits.size() > 4)
    return std::nullopt;
  int value = 0;
  for (char c : digits) {
    const int d = c >= '0' && c <= '9'   ? c - '0'
                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                         : -1;
    if (d < 0)
      return std::nullopt;
    value = value * 16 + d;
  }
  // The largest value for this many digits; adding half of it before dividing rounds to the
  // nearest. Both "a" (10 of 15) and "aaaa" (43690 of 65535) give 170.
  const int most = (1 << (4 * digits.size())) - 1;
  return (value * 255 + most / 2) / most;
}
} // namespace

namespace CellColourChoice {
Rgb imageColour(GraphicsMode mode, int colour) {
  return colourOf(mode == GraphicsMode::Sixel, colour);
}

bool saysTrueColour(char** envp) {
  // A null environment ends the loop at once and counts as no true colour.
  for (char** e = envp; e && *e; ++e) {
    const std::string_view entry = *e;
    if (entry == "COLORTERM=truecolor" || entry == "COLORTERM=24bit")
      return true;
  }
  return false;
}

CellColours wanted(GraphicsMode mode, bool trueColour, bool kittyAnswered) {
  if (!GraphicsModes::isImage(mode))
    return CellColours::Terminal;
  return trueColour || kittyAnswered ? CellColours::Rgb : CellColours::Palette;
}

std::string_view paletteSet(GraphicsMode mode) noexcept {
  return mode == GraphicsMode::Sixel ? SetSixel.view() : SetExact.view();
}

std::string_view paletteReset() noexcept {
  return ResetAll.view();
}

std::string_view paletteTrial(GraphicsMode mode) noexcept {
  return mode == GraphicsMode::Sixel ? TrialSixel.view() : TrialExact.view();
}

bool confirmsPalette(const TerminalReply& reply, GraphicsMode mode) {
  if (!reply.controlString || reply.opener != ']')
    return false;
  // 4;N;rgb:RRRR/GGGG/BBBB
  std::string_view body = reply.body;
  const std::string prefix = "4;" + std::to_string(ansiNumber(AskedBack)) + ";rgb:";
  if (body.substr(0, prefix.size()) != prefix)
    return false;
  body.remove_prefix(prefix.size());
  const Rgb want = imageColour(mode, AskedBack);
  for (std::uint8_t expected : {want.r, want.g, want.b}) {
    const std::size_t slash = body.find('/');
    const std::optional<int> got = channel(body.substr(0, slash));
    // The match is exact after scaling to 8 bits, so a terminal that kept its own blue, or only
    // came near, is turned down.
    if (!got || *got != expected)
      return false;
    // With no slash left the rest becomes empty, which channel refuses, so an answer with fewer
    // than three channels fails.
    body = slash == std::string_view::npos ? std::string_view{} : body.substr(slash + 1);
  }
  return true;
}
} // namespace CellColourChoice
} // namespace rideo
