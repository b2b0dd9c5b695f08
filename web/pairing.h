#pragma once
#include "console/backend/time_types.h"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Who may pair: the one six-digit code shown now, the wrong tries of it so far, and the
// one-time token of the link the pairing page's QR code carries.
struct Pairing {
  std::string code;
  int wrongTries = 0;
  std::string link;   // none when empty
  Nanos linkMade = 0; // on the monotonic clock
};

namespace PairingRules {
constexpr int TriesPerCode = 5;
constexpr std::size_t CodeLength = 6;
constexpr std::size_t TokenBytes = 16; // 128 bits
// How long the link serves, unused: the time to take out a phone and scan the page.
constexpr Nanos LinkLife = 10 * 60 * NanosPerSecond;

enum class Outcome {
  Paired,  // the code was right: a new code was made
  Wrong,   // refused
  Renewed, // refused, and that was the last try of the code: a new one was made
};

// Six digits from a random 32-bit word, evenly spread: nothing for the few words past the
// last whole million, which would favour the low codes.
std::optional<std::string> codeFromWord(std::uint32_t word);
// Six digits from the kernel's random source.
std::string newCode();

// A try of `given` against the code; `makeCode` gives the next code when one is due.
Outcome tryCode(Pairing& pairing, std::string_view given,
                const std::function<std::string()>& makeCode);

// A new link token made at `now`: the one before is no use from now on. The code stays.
void offerLink(Pairing& pairing, std::string token, Nanos now);
// A visit of the link with `given` at `now`: Paired, once, by the newest token within its
// life, which then serves no more, and a new code is made as after any pairing; else Wrong.
// A pairing by the code leaves the link as it is.
Outcome tryLink(Pairing& pairing, std::string_view given, Nanos now,
                const std::function<std::string()>& makeCode);

// Whether two secrets are the same, in a time that depends on their lengths only.
bool sameSecret(std::string_view a, std::string_view b);

// A new token as 32 hexadecimal digits, and what is kept of one: its SHA-256 in hex.
std::string newToken();
std::string tokenHash(std::string_view token);
std::string hexOf(std::string_view bytes);
} // namespace PairingRules
} // namespace rideo
