#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace rideo {

// The paired phones, kept as the hashes of their tokens in a file beside the ride log, one
// a line, so that a phone stays paired across runs and a copy of the file lets no one in.
struct PhoneTokens {
  static constexpr const char* FileName = "phones";
  std::string file;
  std::vector<std::string> hashes;
};

namespace PhoneTokenFile {
// The hashes in `file`; none when it does not exist.
PhoneTokens load(std::string file);
// A new phone's token: its hash joins the file and the list.
void add(PhoneTokens& tokens, std::string_view token);
// Whether `token` is a paired phone's, comparing every hash in constant time.
bool known(const PhoneTokens& tokens, std::string_view token);
// Every phone forgotten: the file removed.
void forget(const std::string& file);
} // namespace PhoneTokenFile
} // namespace rideo
