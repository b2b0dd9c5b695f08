/*
 * Runs parseCommandLine over one table of accepted and refused argument lists for the web options.
 * A row with an error text is compared by that text alone; the others are compared by the three
 * web settings as well.
 */
#include "app/command_line.h"
#include <gtest/gtest.h>
#include <vector>

using namespace rideo;

// The web front end's options: where it listens, the phones alone, and forgetting them.
namespace {
TEST(ServeCommandLine, TakesTheWebOptionsAndRefusesTheirClashes) {
  const struct {
    std::vector<std::string_view> arguments;
    // Without a value the option is on but names no address: nullopt means serving was not asked
    // for, an empty string means it was asked for without details. '--web-only' alone also gives
    // the empty string, and with '--serve=9000' it keeps 9000.
    std::optional<std::string> serve;
    bool webOnly, forgetPhones;
    std::string error;
  } cases[] = {
      {{}, std::nullopt, false, false, ""},
      {{"--serve"}, "", false, false, ""},
      {{"--serve=8080"}, "8080", false, false, ""},
      {{"--serve=0.0.0.0:8377", "--window"}, "0.0.0.0:8377", false, false, ""},
      {{"--web-only"}, "", true, false, ""},
      {{"--web-only", "--serve=9000", "--home"}, "9000", true, false, ""},
      {{"--forget-phones"}, std::nullopt, false, true, ""},
      {{"--serve="},
       std::nullopt,
       false,
       false,
       "option '--serve=' takes [ADDRESS:]PORT, a port 1 to 65535"},
      {{"--serve=70000"},
       std::nullopt,
       false,
       false,
       "option '--serve=70000' takes [ADDRESS:]PORT, a port 1 to 65535"},
      {{"--serve", "--serve=1"},
       std::nullopt,
       false,
       false,
       "option '--serve' cannot be used with '--serve=1'"},
      {{"--web-only", "--terminal"},
       std::nullopt,
       false,
       false,
       "option '--web-only' cannot be used with '--terminal'"},
      {{"--serve", "--report"},
       std::nullopt,
       false,
       false,
       "option '--serve' cannot be used with '--report'"},
      {{"--history", "--forget-phones"},
       std::nullopt,
       false,
       false,
       "option '--forget-phones' cannot be used with '--history'"},
  };
  for (const auto& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    // The first row has no arguments, and front() on an empty vector is undefined, so it gets an
    // empty label.
    const std::string shown = c.arguments.empty() ? "" : std::string(c.arguments.front());
    EXPECT_EQ(line.error, c.error) << shown;
    // For a refused line only the message is fixed; what the other fields hold is left open.
    if (!c.error.empty())
      continue;
    EXPECT_EQ(line.serve, c.serve) << shown;
    EXPECT_EQ(line.webOnly, c.webOnly) << shown;
    EXPECT_EQ(line.forgetPhones, c.forgetPhones) << shown;
  }
}
} // namespace
