/*
 * Checks the rules by which a phone pairs, with a six-digit code or a link's token, and the file
 * that remembers paired phones. The rules change a plain Pairing and are handed the time and the
 * code maker, so the tests choose both: `make` gives "000001", then "000002", and its count tells
 * how often the code was replaced. Steps of one row act on the same Pairing, so their order
 * matters. Tokens are passed in as they are, but the file holds their SHA-256.
 */
#include "tests/support/test_paths.h"
#include "web/pairing.h"
#include "web/phone_tokens.h"
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rideo;

namespace {
using PairingRules::Outcome;

// The code is the word's remainder by a million, padded with zeros. 2^32 is 4,294,967,296, so the
// words from 4,294,000,000 up form an incomplete last million; using them would make codes below
// 967296 likelier than the rest. They give no code instead.
TEST(Pairing, CodesAreSixDigitsEvenlySpread) {
  const struct {
    std::uint32_t word;
    std::optional<std::string> code;
  } cases[] = {
      {0, "000000"},
      {999'999, "999999"},
      {1'000'000, "000000"},
      {4'293'999'999, "999999"},
      {4'294'000'000, std::nullopt},
      {0xFFFFFFFF, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairingRules::codeFromWord(c.word), c.code) << c.word;
  // Random codes can be checked only for their form. Several are drawn because a lost leading zero
  // would show only in some of them.
  for (int i = 0; i < 20; ++i) {
    const std::string code = PairingRules::newCode();
    ASSERT_EQ(code.size(), 6u);
    EXPECT_EQ(code.find_first_not_of("0123456789"), std::string::npos) << code;
  }
}

// The code is replaced after a pairing and at the fifth wrong try, which gives Renewed instead of
// Wrong. Tries of the wrong length or with a letter count as wrong ones too, and after four of
// them the right code still pairs.
TEST(Pairing, TriesOfTheCode) {
  // Each row: the tries in turn, what each gives, and the codes made meanwhile.
  const struct {
    std::vector<std::string> tries;
    std::vector<Outcome> outcomes;
    int codesMade;
  } cases[] = {
      {{"123456"}, {Outcome::Paired}, 1},
      {{"123457", "123456"}, {Outcome::Wrong, Outcome::Paired}, 1},
      {{"1", "12345", "1234567", "12345a", "123456"},
       {Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Paired},
       1},
      {{"0", "0", "0", "0", "0"},
       {Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Renewed},
       1},
      // The old code is no use after five wrong tries; the new one's tries start again.
      {{"0", "0", "0", "0", "0", "123456", "000001"},
       {Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Wrong, Outcome::Renewed,
        Outcome::Wrong, Outcome::Paired},
       2},
      {{"123456", "123456"}, {Outcome::Paired, Outcome::Wrong}, 1},
  };
  for (const auto& c : cases) {
    Pairing pairing;
    pairing.code = "123456";
    int made = 0;
    // Six digits as long as fewer than ten codes are made, which holds for these rows.
    const auto make = [&made] { return "00000" + std::to_string(++made); };
    for (std::size_t i = 0; i < c.tries.size(); ++i)
      EXPECT_EQ(PairingRules::tryCode(pairing, c.tries[i], make), c.outcomes[i])
          << "try " << i << ": " << c.tries[i];
    EXPECT_EQ(made, c.codesMade);
  }
}

// A shared beginning is not enough, whichever side is longer. The last row needs its explicit
// length of 2, since a view made from the bare literal would stop at the NUL; a comparison that
// stopped there would call the two equal.
TEST(Pairing, SecretsCompareWhole) {
  const struct {
    std::string_view a, b;
    bool same;
  } cases[] = {{"", "", true},
               {"abc", "abc", true},
               {"abc", "abd", false},
               {"abc", "ab", false},
               {"ab", "abc", false},
               {"abc", "", false},
               {std::string_view("a\0", 2), "a", false}};
  for (const auto& c : cases)
    EXPECT_EQ(PairingRules::sameSecret(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// An offered token pairs from the moment it was made until just before LinkLife has passed: Life -
// 1 works, Life does not, and neither does a time before the offer. A newer offer replaces it and
// a successful visit uses it up, but a wrong token leaves it usable.
TEST(Pairing, TheLinkPairsOnceByTheNewestTokenWithinItsLife) {
  // nearlyA differs from `a` in its last character only, so a comparison of anything less than the
  // whole token would be caught.
  const std::string a(32, 'a'), b(32, 'b'), nearlyA = std::string(31, 'a') + 'b';
  constexpr Nanos Second = NanosPerSecond, Life = PairingRules::LinkLife;
  enum class Do { Offer, Visit, Code };
  struct Step {
    Do what;
    std::string text;
    // Not used by a Code step, as tryCode takes no time.
    Nanos at;
    // Wrong is the default, so the rows spell out only the steps that pair. An Offer step ignores
    // it.
    Outcome outcome = Outcome::Wrong; // of a visit or a code
  };
  // Each row: the steps in turn, and the codes made meanwhile.
  const struct {
    const char* name;
    std::vector<Step> steps;
    // Pairing by link replaces the code just as pairing by code does. The last row pairs both ways
    // and so counts 2, while rows without a pairing count 0.
    int codesMade;
  } cases[] = {
      {"used twice",
       {{Do::Offer, a, 0}, {Do::Visit, a, Second, Outcome::Paired}, {Do::Visit, a, 2 * Second}},
       1},
      {"a newer one made",
       {{Do::Offer, a, 0},
        {Do::Offer, b, Second},
        {Do::Visit, a, 2 * Second},
        {Do::Visit, b, 3 * Second, Outcome::Paired}},
       1},
      {"a wrong token uses up nothing",
       {{Do::Offer, a, 0},
        {Do::Visit, nearlyA, Second},
        {Do::Visit, "", Second},
        {Do::Visit, a.substr(0, 31), Second},
        {Do::Visit, a, 2 * Second, Outcome::Paired}},
       1},
      {"at the end of its life", {{Do::Offer, a, 0}, {Do::Visit, a, Life - 1, Outcome::Paired}}, 1},
      {"past its life", {{Do::Offer, a, 0}, {Do::Visit, a, Life}}, 0},
      {"before it was made", {{Do::Offer, a, 5 * Second}, {Do::Visit, a, 4 * Second}}, 0},
      {"none made", {{Do::Visit, "", 0}, {Do::Visit, a, 0}}, 0},
      {"the code's pairing leaves it",
       {{Do::Offer, a, 0},
        {Do::Code, "123456", Second, Outcome::Paired},
        {Do::Visit, a, 2 * Second, Outcome::Paired}},
       2},
  };
  // In the row "none made" an empty text meets a Pairing that was never offered a link; the
  // absence of a token must not count as a match for it.
  for (const auto& c : cases) {
    Pairing pairing;
    pairing.code = "123456";
    int made = 0;
    const auto make = [&made] { return "00000" + std::to_string(++made); };
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& step = c.steps[i];
      if (step.what == Do::Offer)
        PairingRules::offerLink(pairing, step.text, step.at);
      else if (step.what == Do::Code)
        EXPECT_EQ(PairingRules::tryCode(pairing, step.text, make), step.outcome)
            << c.name << ", step " << i;
      else
        EXPECT_EQ(PairingRules::tryLink(pairing, step.text, step.at, make), step.outcome)
            << c.name << ", step " << i;
    }
    EXPECT_EQ(made, c.codesMade) << c.name;
  }
}

TEST(Pairing, TokensAre128RandomBitsKeptAsTheirSha256) {
  const std::string a = PairingRules::newToken(), b = PairingRules::newToken();
  // Four bits to a character, so 32 characters carry the 128 bits.
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
  // FIPS 180-2's examples, of one block and of two, and the empty text and a million a's
  // (NIST's further vectors), so that every length of padding is met.
  const struct {
    // The second text has 56 bytes: with the marker byte and the 8-byte length that makes 65, one
    // too many for a 64-byte block. The million bytes fill 15625 blocks exactly, so their padding
    // is a block of its own.
    std::string text;
    std::string hash;
  } cases[] = {
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PairingRules::tokenHash(c.text), c.hash) << c.text.substr(0, 10);
}

TEST(PhoneTokens, PairedPhonesSurviveInTheFileHashedOnlyUntilForgotten) {
  const std::filesystem::path folder = TestPaths::freshFolder("phone-tokens");
  const std::string file = (folder / PhoneTokens::FileName).string();
  const std::string token = PairingRules::newToken();
  {
    // Loading before anything was added gives an empty list, not an error. The inner scope ends
    // before the reload, so what is known afterwards can only come from the file.
    PhoneTokens tokens = PhoneTokenFile::load(file);
    EXPECT_TRUE(tokens.hashes.empty());
    PhoneTokenFile::add(tokens, token);
    EXPECT_TRUE(PhoneTokenFile::known(tokens, token));
  }
  // No save was called: add itself has to write the file.
  const PhoneTokens again = PhoneTokenFile::load(file);
  EXPECT_TRUE(PhoneTokenFile::known(again, token));
  EXPECT_FALSE(PhoneTokenFile::known(again, PairingRules::newToken()));
  EXPECT_FALSE(PhoneTokenFile::known(again, ""));
  std::ifstream in(file);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  // The whole content is compared, one hash and its line end, so the token itself cannot be in the
  // file as well.
  EXPECT_EQ(text, PairingRules::tokenHash(token) + "\n");
  // The word struct is needed because stat is also the name of a function.
  struct stat status {};
  ASSERT_EQ(::stat(file.c_str(), &status), 0);
  // The mask drops the file type from the mode. Only the owner may read and write.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  PhoneTokenFile::forget(file);
  EXPECT_FALSE(PhoneTokenFile::known(PhoneTokenFile::load(file), token));
  PhoneTokenFile::forget(file); // nothing to forget is no failure
  std::filesystem::remove_all(folder);
}
} // namespace
