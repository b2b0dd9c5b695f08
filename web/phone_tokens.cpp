/*
 * Keeps the token hashes both in a text file and in a list in memory. load fills the list from the
 * file, add appends to the file and then to the list, and known looks only at the list.
 */
#include "web/phone_tokens.h"
#include "web/pairing.h"
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace rideo {

namespace PhoneTokenFile {
namespace {
// The 32 bytes of a SHA-256, two hexadecimal digits each.
constexpr std::size_t HashLength = 64;

[[noreturn]] void failOn(const std::string& file, const char* what) {
  throw std::system_error(errno, std::generic_category(), std::string(what) + " " + file);
}
} // namespace

PhoneTokens load(std::string file) {
  PhoneTokens tokens{std::move(file), {}};
  std::ifstream in(tokens.file);
  std::string line;
  // Lines of another length are skipped; a file that cannot be opened yields no lines and so an
  // empty list.
  while (std::getline(in, line))
    if (line.size() == HashLength)
      tokens.hashes.push_back(line);
  return tokens;
}

void add(PhoneTokens& tokens, std::string_view token) {
  const std::string line = PairingRules::tokenHash(token) + "\n";
  // Only its owner reads it: the hashes let no one in, but nobody else needs them.
  const int fd = ::open(tokens.file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0)
    failOn(tokens.file, "cannot open");
  const ssize_t wrote = ::write(fd, line.data(), line.size());
  const bool synced = wrote == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  // Kept here because close may change errno before the failure is reported.
  const int error = errno;
  ::close(fd);
  if (!synced) {
    errno = error;
    failOn(tokens.file, "cannot write");
  }
  // The list gets the hash only once it is synced to the file; substr drops the line end.
  tokens.hashes.push_back(line.substr(0, HashLength));
}

bool known(const PhoneTokens& tokens, std::string_view token) {
  const std::string hash = PairingRules::tokenHash(token);
  bool found = false;
  // Goes through the whole list even after a match, so the time does not show which hash it was.
  for (const std::string& kept : tokens.hashes)
    found |= PairingRules::sameSecret(kept, hash);
  return found;
}

void forget(const std::string& file) {
  // A file that is already gone counts as forgotten.
  if (::unlink(file.c_str()) != 0 && errno != ENOENT)
    failOn(file, "cannot remove");
}
} // namespace PhoneTokenFile
} // namespace rideo
