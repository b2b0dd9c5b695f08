/*
 * Reads the text of a listening address into a ServeAddress, writes one back as a URL, and picks
 * an address other devices can open. Parsing cuts the text at its last colon, has inet_pton judge
 * the address and checks the port by hand; the first failure gives nothing. Choosing works on a
 * list handed in, which ownAddresses can supply, so it makes no system lookup itself.
 */
#include "web/serve_address.h"
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

namespace rideo {

namespace {
std::optional<int> portOf(std::string_view text) {
  // Five digits at most keep the sum below 100000, so the int cannot overflow before the range is
  // checked.
  if (text.empty() || text.size() > 5)
    return std::nullopt;
  int port = 0;
  for (const char c : text) {
    if (c < '0' || c > '9')
      return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 65535)
    return std::nullopt;
  return port;
}

bool isAddress(const std::string& text, bool six) {
  unsigned char bytes[sizeof(in6_addr)];
  return ::inet_pton(six ? AF_INET6 : AF_INET, text.c_str(), bytes) == 1;
}

bool linkLocal(const std::string& address) {
  in6_addr bytes{};
  // Link-local is fe80::/10: first byte fe, then the bits 10, so fe80 to febf.
  return ::inet_pton(AF_INET6, address.c_str(), &bytes) == 1 && bytes.s6_addr[0] == 0xfe &&
         (bytes.s6_addr[1] & 0xc0) == 0x80;
}
} // namespace

std::optional<ServeAddress> parseServeAddress(std::string_view text) {
  ServeAddress where;
  if (text.empty())
    return where;
  std::string_view port = text;
  // The last colon, as an IPv6 address has its own: [::1]:8377 gives [::1] and 8377. A bare ::1
  // gives ":" and 1, and fails as an IPv4 address.
  if (const std::size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    std::string_view address = text.substr(0, colon);
    port = text.substr(colon + 1);
    const bool six = address.size() > 2 && address.front() == '[' && address.back() == ']';
    if (six)
      address = address.substr(1, address.size() - 2);
    where.address = std::string(address);
    if (!isAddress(where.address, six))
      return std::nullopt;
  }
  const std::optional<int> number = portOf(port);
  if (!number)
    return std::nullopt;
  where.port = *number;
  return where;
}

std::string serveUrl(const ServeAddress& where) {
  const bool six = where.address.find(':') != std::string::npos;
  return "http://" + (six ? "[" + where.address + "]" : where.address) + ":" +
         std::to_string(where.port) + "/";
}

std::string reachableAddress(const std::string& listening, const std::vector<std::string>& own) {
  const bool anyFour = listening == "0.0.0.0", anySix = listening == "::";
  if (!anyFour && !anySix)
    return listening;
  for (const std::string& address : own)
    if (isAddress(address, false))
      return address;
  if (anySix)
    for (const std::string& address : own)
      if (isAddress(address, true) && !linkLocal(address))
        return address;
  return listening;
}

std::vector<std::string> ownAddresses() {
  std::vector<std::string> own;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0)
    return own;
  for (const ifaddrs* one = list; one; one = one->ifa_next) {
    // An interface may be listed without an address, so the pointer is tested before its family is
    // read.
    if (!one->ifa_addr || !(one->ifa_flags & IFF_UP) || (one->ifa_flags & IFF_LOOPBACK))
      continue;
    char text[INET6_ADDRSTRLEN] = {};
    const int family = one->ifa_addr->sa_family;
    const void* bytes = nullptr;
    if (family == AF_INET)
      bytes = &reinterpret_cast<const sockaddr_in*>(one->ifa_addr)->sin_addr;
    else if (family == AF_INET6)
      bytes = &reinterpret_cast<const sockaddr_in6*>(one->ifa_addr)->sin6_addr;
    if (bytes && ::inet_ntop(family, bytes, text, sizeof text))
      own.emplace_back(text);
  }
  ::freeifaddrs(list);
  return own;
}
} // namespace rideo
