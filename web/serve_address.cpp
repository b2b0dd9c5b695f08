#include "web/serve_address.h"
#include <arpa/inet.h>
#include <netinet/in.h>

namespace rideo {

namespace {
std::optional<int> portOf(std::string_view text) {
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
} // namespace

std::optional<ServeAddress> parseServeAddress(std::string_view text) {
  ServeAddress where;
  if (text.empty())
    return where;
  std::string_view port = text;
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
} // namespace rideo
