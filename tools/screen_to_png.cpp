// Runs the program in the current folder on typed keys and writes what it shows when the
// keys run out (or when it ends) as a PNG, for people to look at.
//
//   screen_to_png <out.png> [keys]
//
// In the keys, \r is Enter, \e Esc, \\ a backslash and \xHH any character code.
#include "console/backends/common/host_clock.h"
#include "console/backends/headless/headless_backend.h"
#include "program/program.h"
#include "tools/screen_png.h"
#include <cstdio>
#include <stdexcept>
#include <string>

using namespace rideo;

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool unescape(const std::string& text, std::string& codes) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      codes += text[i];
      continue;
    }
    if (++i == text.size())
      return false;
    switch (text[i]) {
    case 'r':
    case 'n':
      codes += '\r';
      break;
    case 'e':
      codes += '\x1B';
      break;
    case '\\':
      codes += '\\';
      break;
    case 'x': {
      const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
      const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
      if (high < 0 || low < 0)
        return false;
      codes += static_cast<char>(high * 16 + low);
      i += 2;
      break;
    }
    default:
      return false;
    }
  }
  return true;
}
} // namespace

int main(int argc, char** argv) {
  std::string codes;
  if (argc < 2 || argc > 3 || !unescape(argc == 3 ? argv[2] : "", codes)) {
    std::fputs("usage: screen_to_png <out.png> [keys]   (\\r Enter, \\e Esc, \\\\, \\xHH)\n",
               stderr);
    return 2;
  }
  HeadlessBackend backend(HostClock::localNow());
  backend.type(codes);
  try {
    runProgram(backend);
  } catch (const HeadlessBackend::ScriptEnded&) {
  }
  try {
    writeScreenPng(backend.screen(), argv[1]);
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "screen_to_png: %s\n", error.what());
    return 1;
  }
  return 0;
}
