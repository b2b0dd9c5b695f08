#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Who may pair: the one six-digit code shown now, and the wrong tries of it so far.
struct Pairing {
  std::string code;
  int wrongTries = 0;
};

namespace PairingRules {
constexpr int TriesPerCode = 5;
constexpr std::size_t CodeLength = 6;
constexpr std::size_t TokenBytes = 16; // 128 bits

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

// Whether two secrets are the same, in a time that depends on their lengths only.
bool sameSecret(std::string_view a, std::string_view b);

// A new token as 32 hexadecimal digits, and what is kept of one: its SHA-256 in hex.
std::string newToken();
std::string tokenHash(std::string_view token);
std::string hexOf(std::string_view bytes);
} // namespace PairingRules
} // namespace rideo
