/*
 * Replays terminal output against a table of sixteen colours, so that a test can see which palette
 * the output leaves behind. show() finds the OSC sequences and command() acts on codes 4 and 104,
 * with small helpers that cut the body into fields and channels and convert the numbers. Colours,
 * answers and counts carry over from one show() to the next.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The sixteen colours of a terminal as our output sets them (OSC 4) and puts them back
// (OSC 104), starting from xterm's own; the queries among them (OSC 4 with ?) answered as
// xterm answers, four hex digits a channel. Everything else in the output is passed over.
struct PaletteTerminal {
  static constexpr std::array<std::int32_t, 16> Defaults = {
      0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
      0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  std::array<std::int32_t, 16> colours = Defaults;
  std::string answers; // to the queries, in the order they came
  int sets = 0;        // OSC 4 that set a colour
  int resets = 0;      // OSC 104

  void show(std::string_view out) {
    for (std::size_t at = out.find("\x1b]"); at != std::string_view::npos;
         at = out.find("\x1b]", at + 2)) {
      // A sequence ends at BEL or at the ESC that opens its closing pair. One without an end is
      // dropped, not kept for the next call.
      std::size_t end = out.find_first_of(std::string_view("\x07\x1b", 2), at + 2);
      if (end == std::string_view::npos)
        return;
      command(out.substr(at + 2, end - at - 2));
    }
  }

private:
  // Takes the text before the next semicolon and moves rest past it. Without a semicolon it takes
  // everything and empties rest, which ends the loops in command().
  static std::string_view field(std::string_view& rest) {
    const std::size_t semi = rest.find(';');
    std::string_view item = rest.substr(0, semi);
    rest = semi == std::string_view::npos ? std::string_view{} : rest.substr(semi + 1);
    return item;
  }
  // Empty text gives -1 and a non-digit makes the value negative, so the range checks in command()
  // pass over it.
  static int number(std::string_view text) {
    int value = 0;
    for (char c : text)
      value = c >= '0' && c <= '9' ? value * 10 + (c - '0') : -1000;
    return text.empty() ? -1 : value;
  }
  static int hex(std::string_view text) {
    int value = 0;
    for (char c : text)
      value = value * 16 + (c >= '0' && c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    // Scales by the number of digits, rounded to the nearest: "8" is 8 of 15 and gives 136, "ffff"
    // gives 255.
    const int most = (1 << (4 * text.size())) - 1;
    return (value * 255 + most / 2) / most;
  }
  static std::string fourDigits(int channel) {
    static constexpr char Digits[] = "0123456789abcdef";
    // Multiplying by 257 repeats the byte: 0xCD becomes 0xCDCD.
    const int wide = channel * 257;
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4)
      out += Digits[(wide >> shift) & 15];
    return out;
  }

  void command(std::string_view body) {
    std::string_view rest = body;
    const int code = number(field(rest));
    if (code == 104) {
      ++resets;
      // Without numbers the whole palette goes back, otherwise only the listed colours; resets
      // grows by one either way.
      if (rest.empty())
        colours = Defaults;
      while (!rest.empty()) {
        const int n = number(field(rest));
        if (n >= 0 && n < 16)
          colours[n] = Defaults[n];
      }
      return;
    }
    if (code != 4)
      return;
    while (!rest.empty()) {
      const int n = number(field(rest));
      // Read before the range check, so that a bad index skips its colour too and the next pair
      // stays in step.
      const std::string_view told = field(rest);
      if (n < 0 || n >= 16)
        continue;
      if (told == "?") {
        const std::int32_t c = colours[n];
        answers += "\x1b]4;" + std::to_string(n) + ";rgb:" + fourDigits(c >> 16 & 255) + "/" +
                   fourDigits(c >> 8 & 255) + "/" + fourDigits(c & 255) + "\x1b\\";
      } else if (told.substr(0, 4) == "rgb:") {
        std::string_view channels = told.substr(4);
        // Initialised from left to right, each taking the next channel off the same view.
        const int r = hex(slashed(channels)), g = hex(slashed(channels)),
                  b = hex(slashed(channels));
        colours[n] = r << 16 | g << 8 | b;
        ++sets;
      }
    }
  }
  static std::string_view slashed(std::string_view& rest) {
    const std::size_t slash = rest.find('/');
    std::string_view item = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    return item;
  }
};
