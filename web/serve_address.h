#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace rideo {

// Where the web front end listens: --serve[=[ADDRESS:]PORT].
struct ServeAddress {
  static constexpr int DefaultPort = 8377;
  std::string address = "127.0.0.1"; // an IPv4 or IPv6 address as written
  int port = DefaultPort;
  friend bool operator==(const ServeAddress&, const ServeAddress&) = default;
};

// Nothing when the text is no [ADDRESS:]PORT with a port 1 to 65535; an IPv6 address is
// written in brackets ([::1]:8377). An empty text is the default.
std::optional<ServeAddress> parseServeAddress(std::string_view text);
// The address as a browser is given it: http://ADDRESS:PORT/.
std::string serveUrl(const ServeAddress& where);
} // namespace rideo
