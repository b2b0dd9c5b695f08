/*
 * Turns the rider's text, from the command line or the environment, into a strap choice. An
 * address is checked character by character and stored in capitals, so one device has one
 * spelling.
 */
#include "heart_rate/strap_choice.h"

namespace {
bool hexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char capital(char c) {
  return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c;
}
} // namespace

std::optional<StrapChoice> parseStrapChoice(std::string_view text) {
  if (text == "off")
    return StrapChoice{StrapChoice::Kind::Off, {}};
  if (text == "auto")
    return StrapChoice{StrapChoice::Kind::Auto, {}};
  constexpr std::size_t Length = 17;
  if (text.size() != Length)
    return std::nullopt;
  StrapChoice choice{StrapChoice::Kind::Address, {}};
  for (std::size_t i = 0; i < Length; ++i) {
    // Six pairs and five colons make 17 characters, with colons at 2, 5, 8, 11 and 14.
    const bool colon = i % 3 == 2;
    if (colon ? text[i] != ':' : !hexDigit(text[i]))
      return std::nullopt;
    choice.address += capital(text[i]);
  }
  return choice;
}

StrapSetting strapSetting(const char* environment, std::optional<std::string_view> option) {
  // A bad option is reported at once and does not fall back to the environment. An empty option is
  // bad too, while an empty environment value counts as unset.
  if (option) {
    if (auto choice = parseStrapChoice(*option))
      return {choice, {}};
    return {std::nullopt, "--heart-rate"};
  }
  if (!environment || !*environment)
    return {StrapChoice{}, {}};
  if (auto choice = parseStrapChoice(environment))
    return {choice, {}};
  return {std::nullopt, "RIDEOMETRICS_HEART_RATE"};
}
