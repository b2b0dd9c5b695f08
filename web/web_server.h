#pragma once
#include "web/phone_hub.h"
#include "web/serve_address.h"
#include <functional>
#include <memory>
#include <string>

namespace rideo {

// The web front end's server: the page, pairing, and one WebSocket per page, on a thread
// of its own. It reads nothing of the console but what the hub is handed.
struct WebServerSettings {
  ServeAddress where;
  std::string phonesFile;    // the paired phones' hashed tokens
  bool quitOnSignal = false; // SIGTERM ends the run as a closed window does
};

// What the pairing page shows a phone.
struct PairingOffer {
  std::string url;  // the server's address
  std::string code; // the pairing code as it is now
  std::string link; // the address with a one-time token, which pairs the phone that opens it
};

class WebServer {
public:
  // Listens at once: a port that cannot be had fails here, with the reason.
  explicit WebServer(WebServerSettings settings);
  ~WebServer();
  WebServer(const WebServer&) = delete;
  WebServer& operator=(const WebServer&) = delete;

  // Starts the server's thread; `announce` is told each pairing code made, this one first,
  // on the thread that makes it.
  void start(std::function<void(const std::string& url, const std::string& code)> announce);
  PhoneHub& hub();
  std::string url() const;
  // A new one-time link, on any thread: the one made before serves no more.
  PairingOffer offerPairing();

  struct State; // the server thread's, inside web_server.cpp

private:
  std::shared_ptr<State> state_;
};
} // namespace rideo
