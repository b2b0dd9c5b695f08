/*
 * Starts the real program on a pseudo-terminal against a system bus that is missing, bare, without
 * a strap or silent, and compares what it says on standard error. The folder has no picture file,
 * so a run goes from the title by Enter to a fatal report and by one more key to exit code 1; what
 * remains after that report is under test. Two parameterised suites share this path: one varies
 * bus, plugin and options, the other keeps the bus silent and also looks at the loaded libraries
 * and the time to end.
 */
#include "tests/e2e/pty_session.h"
#include "tests/heart_rate/fake_bluez.h"
#include "tests/heart_rate/silent_bus.h"
#include "tests/support/other_build.h"
#include "tests/support/test_paths.h"
#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The real program with a strap or a bike asked for and none to be had: the program runs as
// without one and says why afterwards only where one was to be expected.
namespace {
// None points the program at a socket nobody made, Bare is a bus without BlueZ, and NoStrap has
// BlueZ with an adapter but neither a strap nor a bike to find.
enum class Bus { None, Bare, NoStrap };
// The BlueZ plugin the program finds: the build's, none, or one of another build.
enum class Plugin { Built, None, OfAnotherBuild };

// What the program after its start has told by the end, past the fatal report of a folder
// without pictures and the hint that follows it.
std::string toldAfterTheReport(const PtySession& s) {
  // A missing report gives a text that no case expects, so the comparison fails and shows the
  // whole standard error.
  const std::size_t fatal = s.standardError.find("File not found in module SPINLOGE");
  if (fatal == std::string::npos)
    return "no report in: " + s.standardError;
  // Cuts through the end of the report's line. The hint then goes together with its line break:
  // with the hint at 0 and the break at 40, 41 characters are erased, and the lines after it stay
  // whole.
  std::string after = s.standardError.substr(s.standardError.find('\n', fatal) + 1);
  if (const std::size_t hint = after.find("rideometrics: this folder has no");
      hint != std::string::npos)
    after.erase(hint, after.find('\n', hint) + 1 - hint);
  return after;
}

struct Asked {
  // Also becomes part of the folder's name and of the test's name, so it is made of letters and
  // digits and must be unique within the suite.
  const char* name;
  Bus bus;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  const char* told;              // the line on standard error, empty for none
  Plugin plugin = Plugin::Built; // when not the build's, the line ends in why it is not used
  // GoogleTest prints a parameter through this; without it a failure would show the raw bytes of
  // the struct.
  friend void PrintTo(const Asked& c, std::ostream* os) { *os << c.name; }
};

class AStrapThatIsNotThere : public testing::TestWithParam<Asked> {};

TEST_P(AStrapThatIsNotThere, LeavesTheRideAsItWasAndSaysWhyWhenItShould) {
  const Asked& c = GetParam();
  // Declared before the session and so destroyed after it: the bus stands for as long as the
  // program runs. It stays null for Bus::None.
  std::unique_ptr<FakeBluez> strap;
  if (c.bus != Bus::None)
    strap = std::make_unique<FakeBluez>(c.bus == Bus::NoStrap ? FakeBluez::Bus::WithBluez
                                                              : FakeBluez::Bus::Bare);
  if (c.bus == Bus::NoStrap)
    (*strap)("adapter");
  PtyLaunch launch{TestPaths::freshFolder(std::string("strap-") + c.name), c.environment};
  // A path in the fresh folder that nothing creates. Without it the program could reach the
  // machine's own bus, and the result would depend on the devices there.
  if (c.bus == Bus::None)
    launch.environment.push_back("DBUS_SYSTEM_BUS_ADDRESS=unix:path=" +
                                 (launch.folder / "no-bus").string());
  launch.arguments = c.arguments;
  // toldAfterTheReport needs standard error apart from the text of the screen.
  launch.errorToPipe = true;
  std::string told = c.told;
  // The program is copied so that the plugin beside it can be absent or foreign while the built
  // one stays as it is. The told text of these cases ends in a blank, and the reason is added here
  // because the path and the build identities are known at run time.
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
  // The 1 comes from the missing pictures; a strap or bike that cannot be had must not change it.
  EXPECT_EQ(end->code, 1);
  // An empty text demands full silence after the report, not merely that no strap is mentioned.
  EXPECT_EQ(toldAfterTheReport(s), told.empty() ? "" : told + "\n") << s.standardError;
}

constexpr const char* Address = "--heart-rate=01:02:03:04:05:06";
// An automatic search says nothing without a bus or BlueZ, but names strap and bike where an
// adapter was there to search with. An option wins over its variable, so off on the command line
// silences both addresses. The bike's 0a:0b is told back as 0A:0B. A wheel of 2096 mm is taken
// without a word; 28in is refused, and 2105 mm is used and told. The last value holds an escape
// sequence that clears a terminal: the message names the variable and does not repeat the value.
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
              "rideometrics: heart-rate strap not used: no heart-rate strap found\n"
              "rideometrics: bike not used: no bike found"},
        Asked{"AddressNotFound",
              Bus::NoStrap,
              {},
              {"RIDEOMETRICS_HEART_RATE=01:02:03:04:05:06", "RIDEOMETRICS_BIKE=off"},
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
              {"--heart-rate=off", "--bike=off"},
              {"RIDEOMETRICS_HEART_RATE=01:02:03:04:05:06", "RIDEOMETRICS_BIKE=01:02:03:04:05:07"},
              ""},
        Asked{"BikeAddressNotFound",
              Bus::NoStrap,
              {"--heart-rate=off", "--bike=0a:0b:0c:0d:0e:0f", "--wheel-mm=2096"},
              {},
              "rideometrics: bike not used: 0A:0B:0C:0D:0E:0F: not found"},
        Asked{"BikeAddressWithoutBluez",
              Bus::Bare,
              {"--bike=0A:0B:0C:0D:0E:0F"},
              {},
              "rideometrics: bike not used: 0A:0B:0C:0D:0E:0F: Bluetooth (BlueZ) is not "
              "running"},
        Asked{"NoBikeChoiceOrWheelInTheEnvironment",
              Bus::None,
              {},
              {"RIDEOMETRICS_BIKE=yes", "RIDEOMETRICS_WHEEL_MM=28in"},
              "rideometrics: bike not used: RIDEOMETRICS_BIKE is neither off, auto nor a device "
              "address AA:BB:CC:DD:EE:FF\n"
              "rideometrics: RIDEOMETRICS_WHEEL_MM is no wheel circumference of 1000 to 3000 mm: "
              "2105 mm taken"},
        Asked{"NoChoiceInTheEnvironment",
              Bus::None,
              {},
              {"RIDEOMETRICS_HEART_RATE=\x1b[2Jsome"},
              "rideometrics: heart-rate strap not used: RIDEOMETRICS_HEART_RATE is neither off, "
              "auto nor a device address AA:BB:CC:DD:EE:FF"}),
    [](const testing::TestParamInfo<Asked>& info) { return info.param.name; });
} // namespace

namespace {
// A system bus that takes the connection and never answers, as a stopped dbus-daemon, for the
// whole run: the program maps no D-Bus library for it, ends as soon as without a strap, and
// with an address says the bus did not answer.
struct Stuck {
  const char* name;
  std::vector<std::string> arguments;
  // Empty when nothing is to be said.
  const char* told;
  friend void PrintTo(const Stuck& c, std::ostream* os) { *os << c.name; }
};
class ASilentSystemBus : public testing::TestWithParam<Stuck> {};

std::string mapsOf(pid_t pid) {
  // Linux lists the files mapped into a process here, so a library loaded at run time shows by its
  // path. For a process that is gone the result is empty.
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream text;
  text << maps.rdbuf();
  return text.str();
}

TEST_P(ASilentSystemBus, LoadsNothingAndHoldsNothingUp) {
  PtyLaunch launch{TestPaths::freshFolder(std::string("silent-") + GetParam().name)};
  // Made before the session and destroyed after it, so the bus stays silent to the program's end.
  const SilentBus bus(launch.folder);
  launch.arguments = GetParam().arguments;
  launch.errorToPipe = true;
  PtySession s(launch);
  ASSERT_TRUE(s.waitForText("VERSION 1.0 * AUGUST 1990"));
  s.type("\r");
  ASSERT_TRUE(s.waitForText("Hit any key to return to system"));
  s.pump(Millis(1500)); // past the probe's second
  // Read while the program still waits for its last key; afterwards there is no process to look
  // at.
  const std::string maps = mapsOf(s.pid);
  // Without this, the two checks below would pass on an empty text.
  ASSERT_NE(maps.find("rideometrics"), std::string::npos) << "no maps read";
  EXPECT_EQ(maps.find("rideometrics-bluez"), std::string::npos);
  EXPECT_EQ(maps.find("libsdbus"), std::string::npos);
  // The clock starts before the key, so the two seconds cover the whole way out; a call still
  // waiting for the bus would show here.
  const auto key = std::chrono::steady_clock::now();
  s.type("x");
  const auto end = s.waitEnd();
  ASSERT_TRUE(end);
  EXPECT_LT(std::chrono::steady_clock::now() - key, std::chrono::seconds(2));
  EXPECT_EQ(end->code, 1);
  EXPECT_EQ(toldAfterTheReport(s), *GetParam().told ? std::string(GetParam().told) + "\n" : "")
      << s.standardError;
}

// The same silence is passed over when no strap was asked for, and told when an address was given.
INSTANTIATE_TEST_SUITE_P(HeartRateRun, ASilentSystemBus,
                         testing::Values(Stuck{"Auto", {}, ""},
                                         Stuck{"Address",
                                               {Address},
                                               "rideometrics: heart-rate strap not used: "
                                               "01:02:03:04:05:06: the system bus did not answer"}),
                         [](const testing::TestParamInfo<Stuck>& info) { return info.param.name; });
} // namespace
