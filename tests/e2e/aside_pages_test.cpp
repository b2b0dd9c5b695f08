#include "tests/e2e/program_run.h"
#include "tests/e2e/progress_screens.h"
#include <gtest/gtest.h>
#include <memory>

namespace {
constexpr Key F2 = Keys::function(2), F3 = Keys::function(3);

// The pages behind keys: F2's always, F3's when phones may pair.
struct KeyPage {
  const char* name;
  Key key;
  bool (*shows)(const Screen&);
  bool phones;
};
constexpr KeyPage KeyPages[] = {{"F2", F2, isProgressPage, false}, {"F3", F3, isPairingPage, true}};

PhonePairing somePairing() {
  return [] {
    return PairingPage{"http://192.0.2.7:8377/", "123456", "http://192.0.2.7:8377/?pair=00ff"};
  };
}

// Every screen the program showed, once each.
struct Shown {
  std::vector<std::unique_ptr<Screen>> screens;
  void watch(HeadlessBackend& backend) {
    backend.onPresent = [this](const Screen& s) {
      if (screens.empty() || screens.back()->version != s.version)
        screens.push_back(std::make_unique<Screen>(s));
    };
  }
};

// All but the version, which only tells the backends that something changed.
bool sameScreen(const Screen& a, const Screen& b) {
  return a.mode == b.mode && a.cells == b.cells && a.pixels == b.pixels &&
         a.background == b.background && a.cursorRow == b.cursorRow &&
         a.cursorColumn == b.cursorColumn && a.cursorVisible == b.cursorVisible;
}

TEST(KeyPages, AtEveryEntryShowThePageAndPutTheScreenBack) {
  for (const KeyPage& key : KeyPages) {
    SCOPED_TRACE(key.name);
    ProgramRun p("key_page");
    if (key.phones)
      p.pairing = somePairing();
    std::vector<unsigned char> file = riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"});
    const auto second = riderRecord("Bob", 40, 3, "12-01-2026", {"12-22-2026"});
    file.insert(file.end(), second.begin(), second.end());
    p.writeProfileBytes(file);
    HeadlessBackend& b = p.backend;
    // Each page is answered half a second later by a key that must go nowhere.
    auto aside = [&b, &key](double at) {
      b.at(at);
      b.press(key.key);
      b.at(at + 0.5);
      b.type("q");
    };
    aside(1);  // the title's pause, in the text mode
    aside(15); // the health warning's Enter, once its alert has played
    b.at(16), b.type("\r");
    b.at(25), b.type("2"); // the selection screen, with a digit typed
    aside(26);
    b.at(27), b.type("\r");
    b.at(35), b.type("e"); // the summary's menu
    aside(36);
    b.at(37), b.type("\r");
    aside(45); // the edit type
    b.at(46), b.type("e\r");
    b.at(55), b.type("Zed"); // the new name, typed in part
    aside(56);
    b.at(57), b.type("\r\r\r"); // the name; age and level kept
    b.at(65), b.type("x\r");
    Shown shown;
    shown.watch(b);
    ASSERT_TRUE(p.run()) << b.textDump();
    EXPECT_EQ(p.status, 0);
    // The typed texts went on where they stood: the name is Zed, not Zedq.
    const auto bytes = p.profileBytes();
    ASSERT_EQ(bytes.size(), 148u);
    EXPECT_EQ(std::string(bytes.begin() + 74, bytes.begin() + 94), "Zed" + std::string(17, ' '));

    int pages = 0;
    const auto& screens = shown.screens;
    for (std::size_t i = 1; i < screens.size(); ++i) {
      if (!key.shows(*screens[i]) || key.shows(*screens[i - 1]))
        continue;
      ++pages;
      std::size_t after = i;
      while (after < screens.size() && key.shows(*screens[after]))
        ++after;
      ASSERT_LT(after, screens.size());
      EXPECT_TRUE(sameScreen(*screens[i - 1], *screens[after])) << "page " << pages;
      EXPECT_EQ(screens[i]->mode, DisplayMode::Graphics);
      EXPECT_FALSE(screens[i]->cursorVisible);
    }
    EXPECT_EQ(pages, 6);
    // At the title the page stood over the text mode, which came back.
    EXPECT_EQ(screens.front()->mode, DisplayMode::Text);
  }
}

TEST(ProgressAside, F2OnThePageShowsTheTrainingLoadAndF2AgainTheMinutes) {
  ProgramRun p("progress_aside_load");
  p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
  HeadlessBackend& b = p.backend;
  b.at(1), b.press(F2); // the title's pause
  b.at(1.5), b.press(F2);
  b.at(2), b.press(F2);
  b.at(2.5), b.type("q");
  b.at(16), b.type("\r");
  b.at(25), b.type("1\r");
  b.at(35), b.type("x\r");
  Shown shown;
  shown.watch(b);
  ASSERT_TRUE(p.run()) << b.textDump();
  EXPECT_EQ(p.status, 0);
  const auto isLoadPage = [](const Screen& s) {
    return screenRow(s, 1).find("TRAINING LOAD") != std::string::npos;
  };
  std::string seen; // P: the minutes, L: the load, -: any other screen, each change once
  for (const auto& screen : shown.screens) {
    const char kind = isLoadPage(*screen) ? 'L' : isProgressPage(*screen) ? 'P' : '-';
    if (seen.empty() || seen.back() != kind)
      seen += kind;
  }
  EXPECT_EQ(seen.substr(0, 5), "-PLP-");
  EXPECT_EQ(seen.find('P', 4), std::string::npos);
}

TEST(KeyPages, NotDuringTheCountDownOrTheRide) {
  for (const KeyPage& key : KeyPages) {
    SCOPED_TRACE(key.name);
    ProgramRun p("key_page_ride");
    if (key.phones)
      p.pairing = somePairing();
    p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
    HeadlessBackend& b = p.backend;
    b.type("\r1\rs\r");
    b.at(10), b.press(key.key); // the count-down
    b.at(40), b.press(key.key); // the warm-up
    b.at(41), b.type("\x1B");
    b.at(45), b.type("x\r");
    bool paged = false;
    b.onPresent = [&](const Screen& s) { paged = paged || key.shows(s); };
    ASSERT_TRUE(p.run());
    EXPECT_EQ(p.status, 0);
    EXPECT_FALSE(paged);
  }
}
} // namespace

namespace {
TEST(KeyPages, WithoutPhonesF3IsAKeyLikeAnyUnused) {
  // The same keys at every kind of entry, with F3 or with F4, which nothing takes.
  std::vector<std::unique_ptr<Screen>> seen[2];
  std::vector<unsigned char> profiles[2];
  const Key keys[] = {F3, Keys::function(4)};
  for (int k = 0; k < 2; ++k) {
    ProgramRun p("key_page_unused");
    p.writeProfileBytes(riderRecord("Ann", 35, 1, "12-01-2026", {"12-20-2026"}));
    HeadlessBackend& b = p.backend;
    const Key key = keys[k];
    b.at(1), b.press(key);  // the title's pause, which it ends
    b.at(15), b.press(key); // the health warning's Enter
    b.at(16), b.type("\r");
    b.at(25), b.type("1"), b.press(key), b.type("\r");
    b.at(35), b.press(key), b.type("e\r");
    b.at(45), b.type("e\r");
    b.at(55), b.type("Zed"), b.press(key), b.type("\r\r\r");
    b.at(65), b.type("x\r");
    Shown shown;
    shown.watch(b);
    ASSERT_TRUE(p.run()) << b.textDump();
    EXPECT_EQ(p.status, 0);
    seen[k] = std::move(shown.screens);
    profiles[k] = p.profileBytes();
  }
  ASSERT_EQ(seen[0].size(), seen[1].size());
  for (std::size_t i = 0; i < seen[0].size(); ++i)
    EXPECT_TRUE(sameScreen(*seen[0][i], *seen[1][i])) << "screen " << i;
  EXPECT_EQ(profiles[0], profiles[1]);
}
} // namespace
