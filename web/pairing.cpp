/*
 * Holds the rules for pairing by a six-digit code or by a one-time link token, on a Pairing the
 * caller owns. A right code, a right link or the last wrong try of a code replaces the code and
 * resets the count of tries. Both secrets are checked through sameSecret; random bytes become
 * codes through codeFromWord and tokens through hexOf.
 */
#include "web/pairing.h"
#include "web/random_bytes.h"
#include "web/sha256_library.h"
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace rideo {

namespace PairingRules {
namespace {
constexpr std::uint32_t Million = 1'000'000;
// The words from here on would make the codes below 967296 more likely than the others.
constexpr std::uint32_t WholeMillions = 4294 * Million;

bool sixDigits(std::string_view text) {
  if (text.size() != CodeLength)
    return false;
  for (const char c : text)
    if (c < '0' || c > '9')
      return false;
  return true;
}
} // namespace

// Word 1000042 gives "000042" and 4293999999 gives "999999", while 4294000000 is refused.
std::optional<std::string> codeFromWord(std::uint32_t word) {
  if (word >= WholeMillions)
    return std::nullopt;
  char text[8];
  std::snprintf(text, sizeof text, "%06u", static_cast<unsigned>(word % Million));
  return std::string(text);
}

std::string newCode() {
  // A word is refused once in about 4300; a hundred in a row never happen.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string bytes = RandomBytes::take(4);
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data(), sizeof word);
    if (auto code = codeFromWord(word))
      return *code;
  }
  throw std::runtime_error("no pairing code from the random source");
}

Outcome tryCode(Pairing& pairing, std::string_view given,
                const std::function<std::string()>& makeCode) {
  // Compared whole even when the form is wrong, so the time tells nothing.
  const bool right = sameSecret(given, pairing.code) && sixDigits(given);
  if (right) {
    pairing.code = makeCode();
    pairing.wrongTries = 0;
    return Outcome::Paired;
  }
  // With five tries to a code, the first four wrong ones give Wrong and the fifth makes a new
  // code.
  if (++pairing.wrongTries < TriesPerCode)
    return Outcome::Wrong;
  pairing.code = makeCode();
  pairing.wrongTries = 0;
  return Outcome::Renewed;
}

void offerLink(Pairing& pairing, std::string token, Nanos now) {
  pairing.link = std::move(token);
  pairing.linkMade = now;
}

Outcome tryLink(Pairing& pairing, std::string_view given, Nanos now,
                const std::function<std::string()>& makeCode) {
  const bool same = sameSecret(given, pairing.link);
  // A time before linkMade is refused, and so is one exactly LinkLife after it.
  const bool fresh = now >= pairing.linkMade && now - pairing.linkMade < LinkLife;
  // A used link is left empty and would equal an empty `given`, hence the check of its own.
  if (!same || pairing.link.empty() || !fresh)
    return Outcome::Wrong;
  pairing.link.clear();
  pairing.code = makeCode();
  pairing.wrongTries = 0;
  return Outcome::Paired;
}

bool sameSecret(std::string_view a, std::string_view b) {
  // A difference in length is noted up front, since the zero padding below would make "a" equal to
  // "a" followed by a zero byte. The loop then runs to the end whatever it finds.
  unsigned char differ = a.size() == b.size() ? 0 : 1;
  const std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
    const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    differ |= static_cast<unsigned char>(x ^ y);
  }
  return differ == 0;
}

std::string hexOf(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes.size() * 2);
  for (const char c : bytes) {
    // Without the cast a byte above 127 could be negative and index before Digits; 0xAF gives
    // "af".
    const auto b = static_cast<unsigned char>(c);
    hex += Digits[b >> 4];
    hex += Digits[b & 15];
  }
  return hex;
}

std::string newToken() {
  return hexOf(RandomBytes::take(TokenBytes));
}

std::string tokenHash(std::string_view token) {
  return hexOf(Sha256Library::digest(token));
}
} // namespace PairingRules
} // namespace rideo
