#include "tests/e2e/pty_session.h"
#include "tests/heart_rate/fake_strap.h"
#include "tests/support/other_build.h"
#include "tests/support/test_paths.h"
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

// The real program with a strap asked for and none to be had: the program runs as without
// one and says why afterwards only where a strap was to be expected.
namespace {
enum class Bus { None, Bare, NoStrap };
// The BlueZ plugin the program finds: the build's, none, or one of another build.
enum class Plugin { Built, None, OfAnotherBuild };

struct Asked {
  const char* name;
  Bus bus;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* told;              // the line on standard error, empty for none
  Plugin plugin = Plugin::Built; // when not the build's, the line ends in why it is not used
  friend void PrintTo(const Asked& c, std::ostream* os) { *os << c.name; }
};

class AStrapThatIsNotThere : public testing::TestWithParam<Asked> {};

TEST_P(AStrapThatIsNotThere, LeavesTheRideAsItWasAndSaysWhyWhenItShould) {
  const Asked& c = GetParam();
  std::unique_ptr<FakeStrap> strap;
  if (c.bus != Bus::None)
    strap = std::make_unique<FakeStrap>(c.bus == Bus::NoStrap ? FakeStrap::Bus::WithBluez
                                                              : FakeStrap::Bus::Bare);
  if (c.bus == Bus::NoStrap)
    (*strap)("adapter");
  PtyLaunch launch{TestPaths::freshFolder(std::string("strap-") + c.name), c.environment};
  if (c.bus == Bus::None)
    launch.environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=unix:path=" +
                                 (launch.folder / "no-bus").string());
  launch.arguments = c.arguments;
  launch.errorToPipe = true;
  std::string told = c.told;
  if (c.plugin != Plugin::Built) {
    launch.program = launch.folder / "rideometrics";
    std::filesystem::copy_file(RIDEO_BINARY, launch.program);
    const std::filesystem::path file = launch.folder / "rideometrics-bluez.so";
    const std::string other = OtherBuild::identity(OtherBuild::Difference::Hash);
    if (c.plugin == Plugin::None)
      told += "rideometrics-bluez.so is not installed";
    else {
      OtherBuild::copyPlugin("rideometrics-bluez.so", file, other);
      told += file.string() + " is from another build (its build: " + other +
              "; the program's: " + PluginFile::ThisBuild + ")";
    }
  }
  PtySession s(launch);
  // Without the picture file the program ends at its first fatal report: a short run.
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.pump(Millis(400));
  s.type("x");
  const auto end = s.waitEnd();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->code, 1);
  const std::size_t fatal = s.standardError.find("File not found in module SPINLOGE");
  ASSERT_NE(fatal, std::string::npos) << s.standardError;
  std::string after = s.standardError.substr(s.standardError.find('\n', fatal) + 1);
  // The way out of a folder without pictures is told too; it is not the strap's.
  if (const std::size_t hint = after.find("rideometrics: this folder has no");
      hint != std::string::npos)
    after.erase(hint, after.find('\n', hint) + 1 - hint);
  EXPECT_EQ(after, told.empty() ? "" : told + "\n") << s.standardError;
}

constexpr const char* Address = "--heart-rate=01:02:03:04:05:06";
INSTANTIATE_TEST_SUITE_P(
    HeartRateRun, AStrapThatIsNotThere,
    testing::Values(
        Asked{"AutoWithoutBus", Bus::None, {}, {}, ""},
        Asked{"AddressWithoutBus",
              Bus::None,
              {Address},
              {},
              "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: no system bus"},
        Asked{"AutoWithoutBluez", Bus::Bare, {}, {}, ""},
        Asked{"AddressWithoutBluez",
              Bus::Bare,
              {Address},
              {},
              "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: Bluetooth (BlueZ) is "
              "not running"},
        Asked{"AutoWithAnAdapterButNoStrap",
              Bus::NoStrap,
              {},
              {},
              "rideometrics: heart-rate strap not used: no heart-rate strap found"},
        Asked{"AddressNotFound",
              Bus::NoStrap,
              {},
              {"RIDEOMETRICS_HEART_RATE=01:02:03:04:05:06"},
              "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: not found"},
        Asked{"AddressWithoutThePlugin",
              Bus::NoStrap,
              {Address},
              {},
              "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: ",
              Plugin::None},
        Asked{"AddressWithAPluginOfAnotherBuild",
              Bus::NoStrap,
              {Address},
              {},
              "rideometrics: heart-rate strap not used: 01:02:03:04:05:06: ",
              Plugin::OfAnotherBuild},
        Asked{"OffWins",
              Bus::NoStrap,
              {"--heart-rate=off"},
              {"RIDEOMETRICS_HEART_RATE=01:02:03:04:05:06"},
              ""},
        Asked{"NoChoiceInTheEnvironment",
              Bus::None,
              {},
              {"RIDEOMETRICS_HEART_RATE=\x1b[2Jsome"},
              "rideometrics: heart-rate strap not used: RIDEOMETRICS_HEART_RATE is neither off, "
              "auto nor a device address AA:BB:CC:DD:EE:FF"}),
    [](const testing::TestParamInfo<Asked>& info) { return info.param.name; });
} // namespace
