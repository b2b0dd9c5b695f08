/*
 * Checks which texts count as a strap choice and which source wins. parseStrapChoice takes "off",
 * "auto" or six hex pairs with colons, and the address comes out in upper case. strapSetting
 * weighs the environment text, its first argument, against the option, its second, and names the
 * source of a refused text in `bad`.
 */
#include "heart_rate/strap_choice.h"
#include <gtest/gtest.h>
#include <optional>

namespace {
using Kind = StrapChoice::Kind;

struct Text {
  const char* text;
  std::optional<Kind> kind;
  const char* address = "";
  friend void PrintTo(const Text& c, std::ostream* os) { *os << c.text; }
};
class ParsingAChoice : public testing::TestWithParam<Text> {};

TEST_P(ParsingAChoice, TakesOffAutoOrAStrictAddress) {
  const auto choice = parseStrapChoice(GetParam().text);
  ASSERT_EQ(choice.has_value(), GetParam().kind.has_value()) << GetParam().text;
  if (choice) {
    EXPECT_EQ(choice->kind, *GetParam().kind);
    EXPECT_EQ(choice->address, GetParam().address);
  }
}

// "AAB:BC:CD:DE:EF:F" has the 17 characters of a real address but its colons in the wrong places,
// so length and digits alone are not enough. The last text ends in a byte outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    StrapChoice, ParsingAChoice,
    testing::Values(
        Text{"off", Kind::Off}, Text{"auto", Kind::Auto},
        Text{"AA:BB:CC:DD:EE:FF", Kind::Address, "AA:BB:CC:DD:EE:FF"},
        Text{"0a:1b:2c:3d:4e:5f", Kind::Address, "0A:1B:2C:3D:4E:5F"}, Text{"", std::nullopt},
        Text{"OFF", std::nullopt}, Text{"Auto", std::nullopt}, Text{" auto", std::nullopt},
        Text{"AA:BB:CC:DD:EE", std::nullopt}, Text{"AA:BB:CC:DD:EE:FF:00", std::nullopt},
        Text{"AA:BB:CC:DD:EE:F", std::nullopt}, Text{"AA-BB-CC-DD-EE-FF", std::nullopt},
        Text{"AA:BB:CC:DD:EE:FG", std::nullopt}, Text{"AAB:BC:CD:DE:EF:F", std::nullopt},
        Text{"AA:BB:CC:DD:EE:FF\n", std::nullopt}, Text{"AA:BB:CC:DD:EE:F\xc3", std::nullopt}));

TEST(StrapChoice, TheOptionWinsOverTheEnvironment) {
  EXPECT_EQ(strapSetting(nullptr, std::nullopt).choice->kind, Kind::Auto);
  // An empty variable counts as unset.
  EXPECT_EQ(strapSetting("", std::nullopt).choice->kind, Kind::Auto);
  EXPECT_EQ(strapSetting("off", std::nullopt).choice->kind, Kind::Off);
  EXPECT_EQ(strapSetting("off", "auto").choice->kind, Kind::Auto);
  // A bad environment text does no harm once the option is given, but a bad option does not fall
  // back to the environment, as the last line shows.
  EXPECT_EQ(strapSetting("bad", "off").choice->kind, Kind::Off);
  EXPECT_EQ(strapSetting("bad", std::nullopt).bad, "RIDEOMETRICS_HEART_RATE");
  EXPECT_FALSE(strapSetting("bad", std::nullopt).choice);
  EXPECT_EQ(strapSetting("off", "bad").bad, "--heart-rate");
}
} // namespace
