#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The address a phone reaches the server at: the one it listens on, or, listening on all
// of the machine's (0.0.0.0, ::), the first of `own` of the family, IPv4 first, an IPv6
// link-local one never (a browser cannot open it); the one listened on when none fits.
std::string reachableAddress(const std::string& listening, const std::vector<std::string>& own);
// The machine's own addresses, as the system lists them: of the interfaces up, no loopback.
std::vector<std::string> ownAddresses();
} // namespace rideo
