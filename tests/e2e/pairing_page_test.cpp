/*
 * Plays a key script on the headless backend, keeps a copy of the pairing pages shown, and has
 * zbarimg decode them from PNG files. The pairing callback hands out a newly numbered link per
 * call, so the decoded text tells which offer a page belongs to.
 */
#include "tests/e2e/program_run.h"
#include "tests/e2e/progress_screens.h"
#include "tests/support/command_output.h"
#include "tools/screen_png.h"
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

// The phones' pairing page behind F3, read back as a phone's camera would: a screen shot
// of the page decoded by ZBar's zbarimg.
namespace {
constexpr Key F3 = Keys::function(3);
constexpr const char* Url = "http://192.168.178.23:8377/";

// 31 zeros and one digit make a value of 32 characters, as long as n is below 10.
std::string linkNumber(int n) {
  return std::string(Url) + "?pair=" + std::string(31, '0') + std::to_string(n);
}

TEST(PairingPage, F3ShowsTheAddressTheCodeAndAQrCodeOfANewLinkEachTime) {
  ASSERT_EQ(std::system("command -v zbarimg >/dev/null 2>&1"), 0)
      << "zbarimg (Debian's zbar-tools) reads the QR code back";
  ProgramRun p("pairing_page");
  int offered = 0;
  p.pairing = [&offered] { return PairingPage{Url, "042917", linkNumber(++offered)}; };
  HeadlessBackend& b = p.backend;
  b.at(1), b.press(F3); // the title's pause
  b.at(2), b.type("q");
  b.at(15), b.press(F3); // the health warning's Enter
  b.at(16), b.type(" ");
  b.at(17), b.type("\r");
  b.at(25), b.type("x");
  std::vector<std::unique_ptr<Screen>> pages;
  // A page presented again with its version unchanged is kept once. It is copied because the check
  // comes after the run, when the screen has moved on.
  b.onPresent = [&pages](const Screen& s) {
    if (isPairingPage(s) && (pages.empty() || pages.back()->version != s.version))
      pages.push_back(std::make_unique<Screen>(s));
  };
  p.run();
  ASSERT_EQ(offered, 2);
  ASSERT_EQ(pages.size(), 2u);
  for (int n = 0; n < 2; ++n) {
    SCOPED_TRACE(n);
    const Screen& page = *pages[n];
    EXPECT_EQ(page.mode, DisplayMode::Graphics);
    EXPECT_NE(screenRow(page, 7).find(Url), std::string::npos) << screenRow(page, 7);
    EXPECT_NE(screenRow(page, 11).find("042917"), std::string::npos) << screenRow(page, 11);
    EXPECT_NE(screenRow(page, 25).find("Press any key to return"), std::string::npos);
    const std::string shot = (p.folder / ("page" + std::to_string(n) + ".png")).string();
    writeScreenPng(page, shot);
    // The first page must hold link 1 and the second link 2; a code drawn once and kept would give
    // link 1 twice.
    EXPECT_EQ(TestCommands::output("zbarimg --quiet --raw '" + shot + "' 2>/dev/null"),
              linkNumber(n + 1) + "\n");
  }
}
} // namespace
