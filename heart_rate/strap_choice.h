#pragma once
#include <optional>
#include <string>
#include <string_view>

// Which heart-rate strap the rider asked for.
struct StrapChoice {
  enum class Kind { Off, Auto, Address };
  Kind kind = Kind::Auto;
  std::string address; // AA:BB:CC:DD:EE:FF in capitals, for Kind::Address
};

// "off", "auto" or a device address of six two-digit hexadecimal groups split by colons;
// nothing for any other text.
std::optional<StrapChoice> parseStrapChoice(std::string_view text);

// The command line's value wins over the environment's; neither given is auto. A value that is
// no choice comes back as nothing, with `bad` naming where it came from.
struct StrapSetting {
  std::optional<StrapChoice> choice;
  std::string bad; // empty when taken
};
StrapSetting strapSetting(const char* environment, std::optional<std::string_view> option);
