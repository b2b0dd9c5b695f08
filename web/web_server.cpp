/*
 * Serves the page over HTTP, pairs phones with it, and over WebSockets sends them the screen and
 * sounds and takes their keys. An HttpSession reads one request after another and has State answer
 * them, until an upgrade hands its stream to a PhoneSocket. News for the phones comes through the
 * hub, whose changed callback posts a pull; that takes the latest screen and sounds and pumps the
 * sockets. The handlers run on the single thread start makes, so they share State without locks,
 * except for the pairing and the end flag, which other threads use too.
 */
#include "web/web_server.h"
#include "console/backends/common/host_clock.h"
#include "console/system/bounded_wait.h"
#include "web/key_names.h"
#include "web/page_files.h"
#include "web/pairing.h"
#include "web/phone_tokens.h"
#include "web/screen_encoding.h"
#include "web/sha256_library.h"
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <pthread.h>
#include <stdexcept>
#include <thread>

namespace rideo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {
constexpr std::string_view CookieName = "rideo_phone";
constexpr std::size_t LongestRequest = 8192;
constexpr std::size_t LongestKeyName = 16;
// Sounds a phone may fall behind by before the oldest are dropped.
constexpr std::size_t SoundsBehind = 64;
constexpr auto RequestTime = std::chrono::seconds(30);

using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The result points into the request's own header and is good only as long as the request. Of
// "a=1; rideo_phone=ab" the second round strips the space and gives "ab"; a longer name such as
// rideo_phone2 fails for want of '=' right after the name.
std::string_view cookieValue(const Request& request) {
  const auto header = request.find(http::field::cookie);
  if (header == request.end())
    return {};
  std::string_view text(header->value().data(), header->value().size());
  while (!text.empty()) {
    const std::size_t end = text.find(';');
    std::string_view pair = text.substr(0, end);
    while (!pair.empty() && pair.front() == ' ')
      pair.remove_prefix(1);
    if (pair.starts_with(CookieName) && pair.size() > CookieName.size() &&
        pair[CookieName.size()] == '=')
      return pair.substr(CookieName.size() + 1);
    if (end == std::string_view::npos)
      break;
    text.remove_prefix(end + 1);
  }
  return {};
}

std::string headerOf(const Request& request, http::field field) {
  const auto header = request.find(field);
  return header == request.end() ? std::string{} : std::string(header->value());
}

// A form's field, as the pairing form sends it: only digits matter, so nothing is decoded.
std::string formField(std::string_view body, std::string_view name) {
  // Reads the query of a pairing link as well as the form's body: "code=123&x=1" asked for "code"
  // gives "123". A missing field and an empty one both come back empty.
  while (!body.empty()) {
    const std::size_t end = body.find('&');
    const std::string_view pair = body.substr(0, end);
    if (pair.starts_with(name) && pair.size() > name.size() && pair[name.size()] == '=')
      return std::string(pair.substr(name.size() + 1));
    if (end == std::string_view::npos)
      break;
    body.remove_prefix(end + 1);
  }
  return {};
}

std::string_view pathOf(std::string_view target) {
  // Without a '?' find gives npos, and substr then takes the whole target.
  return target.substr(0, target.find('?'));
}

std::string_view queryOf(std::string_view target) {
  const std::size_t mark = target.find('?');
  return mark == std::string_view::npos ? std::string_view{} : target.substr(mark + 1);
}
} // namespace

struct PhoneSocket;
struct HttpSession;

// Shared, because sessions, sockets and the pending accept hold it from their handlers and may
// need it until the last of them has ended.
struct WebServer::State : std::enable_shared_from_this<WebServer::State> {
  WebServerSettings settings;
  // The 1 tells Asio that one thread runs the context; other threads may still post to it.
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::signal_set signals{io};
  std::thread thread;
  PhoneHub hub;
  std::function<void(const std::string&, const std::string&)> announce;

  // The server's thread's own.
  PhoneTokens tokens;
  // The pairing page's link is made on the ride's thread.
  std::mutex pairingMutex;
  // Used under pairingMutex, except in the constructor and in start before the server's thread
  // exists.
  Pairing pairing;
  // The latest screen taken from the hub, one for all sockets: each sends the difference between
  // its own shown and this one, when the numbers differ.
  std::unique_ptr<Screen> snapshot = std::make_unique<Screen>();
  std::uint64_t snapshotNumber = 0;
  // Weak, so that a phone's socket lives only as long as its pending handlers; the expired ones
  // are swept out when another phone connects.
  std::vector<std::weak_ptr<PhoneSocket>> sockets;
  // True from the posting of a pull until that pull begins, so a burst of changes posts only one.
  std::atomic<bool> pullPosted{false};
  std::mutex endMutex;
  std::condition_variable endCondition;
  bool ended = false;

  void accept();
  void pull();
  std::vector<std::weak_ptr<HttpSession>> sessions;
  void shutDown();
  std::string url() const { return serveUrl(settings.where); }
  bool knownPhone(const Request& request) const {
    const std::string_view token = cookieValue(request);
    return !token.empty() && PhoneTokenFile::known(tokens, token);
  }
  Response answer(const Request& request);
  Response pairWithCode(const Request& request);
  Response pairWithLink(const Request& request, std::string_view given);
  Response paired(const Request& request, Response response);
  void upgrade(beast::tcp_stream stream, Request request);
};

namespace {
bool sameOrigin(const Request& request) {
  const std::string origin = headerOf(request, http::field::origin);
  const std::string host = headerOf(request, http::field::host);
  return !host.empty() && PairingRules::sameSecret(origin, "http://" + host);
}

// The message goes in as markup, unescaped, so it has to be the program's own text, as it is in
// the calls here. A page without the mark is sent unchanged.
Response page(const Request& request, http::status status, std::string_view name,
              std::string_view message = {}) {
  Response response{status, request.version()};
  const std::optional<PageFile> file = pageFile(name);
  std::string body(file ? file->body : std::string_view{});
  if (!message.empty()) {
    constexpr std::string_view Mark = "<!--message-->";
    if (const std::size_t at = body.find(Mark); at != std::string::npos)
      body.replace(at, Mark.size(), message);
  }
  response.set(http::field::content_type, file ? std::string(file->type) : "text/plain");
  response.set(http::field::cache_control, "no-store");
  response.set("X-Frame-Options", "DENY");
  // Not no-referrer: that would make the browser send the pairing form with the Origin "null".
  response.set("Referrer-Policy", "same-origin");
  response.body() = std::move(body);
  response.keep_alive(request.keep_alive());
  // Sets the Content-Length from the body, so it has to come after the body is in place.
  response.prepare_payload();
  return response;
}

Response plain(const Request& request, http::status status, std::string_view text) {
  Response response{status, request.version()};
  response.set(http::field::content_type, "text/plain; charset=utf-8");
  response.set(http::field::cache_control, "no-store");
  response.body() = std::string(text);
  response.keep_alive(request.keep_alive());
  response.prepare_payload();
  return response;
}
} // namespace

// One page's WebSocket: the latest screen and the sounds go out, keys come in. At most one
// write is under way: a phone that is slow gets, once it has taken it, what changed since
// the screen it has, and the screens between are never queued.
struct PhoneSocket : std::enable_shared_from_this<PhoneSocket> {
  websocket::stream<beast::tcp_stream> ws;
  std::shared_ptr<WebServer::State> server;
  beast::flat_buffer incoming;
  // The screen this phone has once the write under way is done, and so the base of the next
  // changes. It moves on when a message is built, not when it has arrived; that holds because a
  // failed write closes the socket.
  std::unique_ptr<Screen> shown = std::make_unique<Screen>();
  // Starts at 0 like the server's snapshotNumber, so no screen goes out until one with another
  // number has been taken.
  std::uint64_t shownNumber = 0;
  bool sentGlyphs = false;
  bool sentWhole = false;
  bool writing = false;
  bool open = false;
  std::optional<std::string> closing; // the reason, once the page sent what is no key
  std::deque<std::string> sounds;
  // The write under way only refers to these bytes, so they must stay as they are until its
  // handler has run; pump sees to that by returning while writing is set.
  std::string out;

  PhoneSocket(beast::tcp_stream stream, std::shared_ptr<WebServer::State> state)
      : ws(std::move(stream)), server(std::move(state)) {}
  ~PhoneSocket() {
    if (open)
      server->hub.phoneLeft();
  }

  void start(Request request) {
    // The HTTP read left its deadline on this stream. The WebSocket layer keeps timeouts of its
    // own, and the old one would cut the connection in the middle of a ride.
    beast::get_lowest_layer(ws).expires_never();
    ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    // Over 64 bytes the read itself fails. A text of 17 to 64 bytes is still read whole, and
    // received then closes with a reason.
    ws.read_message_max(64);
    // Compressed where the browser offers it, as they all do: a ride's changes are mostly
    // the cyclist's blocks again, which a window of a few steps holds. Small windows keep
    // a phone's share of memory small.
    websocket::permessage_deflate deflate;
    deflate.server_enable = true;
    // Windows are powers of two: 12 bits make 4096 bytes for what goes to the phone, 9 bits 512
    // bytes for the short key names that come back.
    deflate.server_max_window_bits = 12;
    deflate.client_max_window_bits = 9;
    deflate.compLevel = 6;
    deflate.memLevel = 4;
    ws.set_option(deflate);
    // The handlers hold the socket through self, as the server's own list is weak. Once no read,
    // write or close is pending, the last reference goes and the socket with it.
    ws.async_accept(request, [self = shared_from_this()](beast::error_code error) {
      if (error)
        return;
      self->open = true;
      self->server->hub.phoneCame();
      self->read();
      // Sends the glyphs, and the handler of that write pumps again, so a new phone gets its first
      // whole screen without waiting for a change.
      self->pump();
    });
  }

  void read() {
    ws.async_read(incoming, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error)
        return;
      self->received();
    });
  }

  void received() {
    const std::string text = beast::buffers_to_string(incoming.data());
    incoming.consume(incoming.size());
    // A binary message or one over 16 bytes is not even looked up; it counts as no key.
    const std::optional<Key> key =
        ws.got_text() && text.size() <= LongestKeyName ? keyFromName(text) : std::nullopt;
    if (!key) {
      // No further read is started here. The close begins at once, or, with a write under way,
      // when that write's handler calls pump again.
      closing = "not a key";
      pump();
      return;
    }
    server->hub.push({InputEvent::Kind::Key, *key});
    // The next read starts only after this key is handed on, so there is one read at a time and
    // the keys keep their order.
    read();
  }

  void sound(std::string message) {
    // With 64 waiting the oldest goes and the new one makes 64 again. Sounds queue up during a
    // write, and also before the handshake is done, as pump sends nothing until then.
    if (sounds.size() >= SoundsBehind)
      sounds.pop_front();
    sounds.push_back(std::move(message));
  }

  // Starts one write at most, and may be called at any time on the server's thread: it does
  // nothing while a write is under way. A close comes before all else, then the glyphs, once, then
  // the waiting sounds, and the screen last.
  void pump() {
    if (writing || !open)
      return;
    if (closing) {
      writing = true;
      ws.async_close(websocket::close_reason(websocket::close_code::policy_error, *closing),
                     [self = shared_from_this()](beast::error_code) { self->open = false; });
      return;
    }
    if (!sentGlyphs) {
      out = ScreenEncoding::glyphs();
      sentGlyphs = true;
    } else if (!sounds.empty()) {
      out = std::move(sounds.front());
      sounds.pop_front();
    } else if (server->snapshotNumber != shownNumber) {
      // The difference is from what this phone was last sent, not from the server's previous
      // screen: one that has number 5 when the snapshot is number 9 gets a single message from 5
      // to 9.
      out = sentWhole ? ScreenEncoding::changes(*shown, *server->snapshot)
                      : ScreenEncoding::whole(*server->snapshot);
      sentWhole = true;
      *shown = *server->snapshot;
      shownNumber = server->snapshotNumber;
      // Nothing shown differs, so there is nothing to write. The number was moved on above, so the
      // same screen is not compared again at the next pump.
      if (out.empty())
        return;
    } else {
      return;
    }
    writing = true;
    ws.binary(true);
    ws.async_write(asio::buffer(out),
                   [self = shared_from_this()](beast::error_code error, std::size_t) {
                     self->writing = false;
                     if (error) {
                       // Closing the socket ends the read too, and with it the socket.
                       beast::error_code ignored;
                       beast::get_lowest_layer(self->ws).socket().close(ignored);
                       return;
                     }
                     // Sends what came in during the write; without this call, waiting sounds and
                     // a newer screen would lie until the next pull.
                     self->pump();
                   });
  }
};

// One connection's HTTP requests until it becomes a WebSocket or closes.
struct HttpSession : std::enable_shared_from_this<HttpSession> {
  beast::tcp_stream stream;
  std::shared_ptr<WebServer::State> server;
  // Kept from one request to the next, since a read may already have taken in the start of the
  // following one.
  beast::flat_buffer buffer;
  std::optional<http::request_parser<http::string_body>> parser;
  Response response;

  HttpSession(tcp::socket socket, std::shared_ptr<WebServer::State> state)
      : stream(std::move(socket)), server(std::move(state)) {}

  void read() {
    // A parser takes one message only, so each request gets a new one, made in place.
    parser.emplace();
    // A header or a body over 8192 bytes ends the read with an error, and the session ends without
    // an answer.
    parser->header_limit(LongestRequest);
    parser->body_limit(LongestRequest);
    // The timer is set only here, so the 30 seconds cover the wait for a request, its reading and
    // the writing of its answer together. A kept connection gets a new 30 seconds with each read.
    stream.expires_after(RequestTime);
    http::async_read(stream, buffer, *parser,
                     [self = shared_from_this()](beast::error_code error, std::size_t) {
                       if (error)
                         return;
                       self->handle(self->parser->release());
                     });
  }

  void handle(Request request) {
    if (websocket::is_upgrade(request)) {
      // The stream is moved away and no new operation started, so this session ends with the
      // handler that called it.
      server->upgrade(std::move(stream), std::move(request));
      return;
    }
    response = server->answer(request);
    http::async_write(stream, response,
                      [self = shared_from_this()](beast::error_code error, std::size_t) {
                        if (error)
                          return;
                        // True when the answer is the connection's last: the sending side is shut,
                        // and with no read to follow the session goes.
                        if (self->response.need_eof()) {
                          beast::error_code ignored;
                          self->stream.socket().shutdown(tcp::socket::shutdown_send, ignored);
                          return;
                        }
                        self->read();
                      });
  }
};

// Run as an entry is added, so that a list follows the connections still alive instead of growing
// with each one ever made.
template <typename T> void dropExpired(std::vector<std::weak_ptr<T>>& held) {
  std::erase_if(held, [](const std::weak_ptr<T>& one) { return one.expired(); });
}

void WebServer::State::accept() {
  acceptor.async_accept([self = shared_from_this()](beast::error_code error, tcp::socket socket) {
    // shutDown closes the acceptor, which ends the chain here. Any other error only skips this
    // connection, and the next accept is started all the same.
    if (!self->acceptor.is_open())
      return;
    if (!error) {
      auto session = std::make_shared<HttpSession>(std::move(socket), self);
      dropExpired(self->sessions);
      self->sessions.push_back(session);
      session->read();
    }
    self->accept();
  });
}

// Everything closed, so that every handler ends and the thread's run returns.
void WebServer::State::shutDown() {
  beast::error_code ignored;
  acceptor.close(ignored);
  // Ends the wait for SIGTERM with an error, which its handler takes for no signal, so closing the
  // server pushes no Quit.
  signals.cancel(ignored);
  for (const auto& held : sessions)
    if (const auto session = held.lock())
      session->stream.socket().close(ignored);
  for (const auto& held : sockets)
    if (const auto socket = held.lock())
      beast::get_lowest_layer(socket->ws).socket().close(ignored);
}

// The new phone's token in its cookie, on the answer that paired it.
Response WebServer::State::paired(const Request& request, Response response) {
  // Copied under the lock but announced after it: offerPairing locks the same mutex, so an
  // announce that called it with the lock held would hang.
  const std::string code = [this] {
    const std::lock_guard lock(pairingMutex);
    return pairing.code;
  }();
  if (announce)
    announce(url(), code);
  const std::string token = PairingRules::newToken();
  PhoneTokenFile::add(tokens, token);
  // Max-Age is in seconds: 315360000 / 86400 is 3650 days. HttpOnly keeps the token from the
  // page's scripts.
  response.set(http::field::set_cookie,
               std::string(CookieName) + "=" + token +
                   "; Path=/; Max-Age=315360000; HttpOnly; SameSite=Strict");
  response.set(http::field::cache_control, "no-store");
  response.keep_alive(request.keep_alive());
  // The redirect from pairWithCode arrives without its payload prepared; for a page this only
  // works out the same length again.
  response.prepare_payload();
  return response;
}

Response WebServer::State::pairWithCode(const Request& request) {
  // A form from another site may not even try a code.
  const std::string origin = headerOf(request, http::field::origin);
  if (!origin.empty() && !sameOrigin(request))
    return plain(request, http::status::forbidden, "Forbidden\n");
  const std::string given = formField(request.body(), "code");
  std::unique_lock lock(pairingMutex);
  const PairingRules::Outcome outcome =
      PairingRules::tryCode(pairing, given, [] { return PairingRules::newCode(); });
  const std::string code = pairing.code;
  // Released before paired, which locks the mutex itself; a std::mutex locked twice by one thread
  // would hang or worse.
  lock.unlock();
  if (outcome == PairingRules::Outcome::Paired) {
    // After a 303 the browser fetches "/" with GET, so reloading the page does not post the code
    // again.
    Response response{http::status::see_other, request.version()};
    response.set(http::field::location, "/");
    return paired(request, std::move(response));
  }
  if (outcome == PairingRules::Outcome::Renewed && announce)
    announce(url(), code);
  return page(request, http::status::forbidden, "pair.html",
              outcome == PairingRules::Outcome::Renewed
                  ? "<p id=\"message\">Wrong code, five times: the program has made a new one.</p>"
                  : "<p id=\"message\">Wrong code.</p>");
}

// The page itself answers the link, cookie and all: a redirect from a visit another app
// started could lose the cookie, which is SameSite=Strict.
Response WebServer::State::pairWithLink(const Request& request, std::string_view given) {
  std::unique_lock lock(pairingMutex);
  // The time is from the same monotonic clock that offerPairing gave offerLink, so the two can be
  // compared.
  const PairingRules::Outcome outcome = PairingRules::tryLink(
      pairing, given, HostClock::monotonicNow(), [] { return PairingRules::newCode(); });
  lock.unlock();
  if (outcome == PairingRules::Outcome::Paired)
    return paired(request, page(request, http::status::ok, "page.html"));
  return page(request, http::status::forbidden, "pair.html",
              "<p id=\"message\">That QR code has been used or is too old: F3 on the program "
              "shows a new one.</p>");
}

Response WebServer::State::answer(const Request& request) {
  const std::string_view target(request.target().data(), request.target().size());
  const std::string_view path = pathOf(target);
  const bool known = knownPhone(request);
  // Goes before the test of the methods, which lets only GET and HEAD through.
  if (request.method() == http::verb::post && path == "/pair")
    return pairWithCode(request);
  if (request.method() != http::verb::get && request.method() != http::verb::head)
    return plain(request, http::status::method_not_allowed, "Method not allowed\n");
  if (path == "/" || path == "/index.html") {
    // A phone already paired gets the page even when its address carries a link, so opening the
    // link again there does not use up the offer.
    if (known)
      return page(request, http::status::ok, "page.html");
    const std::string link = formField(queryOf(target), "pair");
    // A HEAD for a link gets the answer of the pairing page and leaves the offer as it was.
    if (!link.empty() && request.method() == http::verb::get)
      return pairWithLink(request, link);
    return page(request, http::status::ok, "pair.html");
  }
  if (path == "/page.css")
    return page(request, http::status::ok, "page.css");
  if (path == "/page.js" && known)
    return page(request, http::status::ok, "page.js");
  if (path == "/page.js")
    return plain(request, http::status::unauthorized, "Not paired\n");
  return plain(request, http::status::not_found, "Not found\n");
}

void WebServer::State::upgrade(beast::tcp_stream stream, Request request) {
  // The session has given up its stream, so the handler holds the stream and the response until
  // the write is done. Nobody reads on from here, hence no keep-alive. The stream is moved out, so
  // a caller has to return right after.
  const auto refuse = [&](http::status status, std::string_view why) {
    auto response = std::make_shared<Response>(plain(request, status, why));
    response->keep_alive(false);
    auto held = std::make_shared<beast::tcp_stream>(std::move(stream));
    http::async_write(*held, *response, [held, response](beast::error_code, std::size_t) {
      beast::error_code ignored;
      held->socket().shutdown(tcp::socket::shutdown_both, ignored);
    });
  };
  const std::string_view path =
      pathOf(std::string_view(request.target().data(), request.target().size()));
  if (path != "/socket")
    return refuse(http::status::not_found, "Not found\n");
  // Another site's page is refused even when the browser sends it a paired phone's cookie.
  // A client that names no origin at all is first asked to pair; paired, it still needs the
  // page's own origin.
  const bool originNamed = !headerOf(request, http::field::origin).empty();
  if (originNamed && !sameOrigin(request))
    return refuse(http::status::forbidden, "Forbidden: the page is not this server's\n");
  if (!knownPhone(request))
    return refuse(http::status::unauthorized, "Not paired\n");
  if (!originNamed)
    return refuse(http::status::forbidden, "Forbidden: the page is not this server's\n");
  dropExpired(sockets);
  auto socket = std::make_shared<PhoneSocket>(std::move(stream), shared_from_this());
  sockets.push_back(socket);
  // Taken now so that the newcomer's first screen is the latest. Phones already connected see the
  // new number at their next pump.
  hub.takeScreen(*snapshot, snapshotNumber);
  socket->start(std::move(request));
}

void WebServer::State::pull() {
  // Cleared before the hub is read, so that a change during the pull posts another one. Cleared at
  // the end, it could swallow a change that came after takeScreen, and the phones would miss it
  // until the next.
  pullPosted.store(false);
  hub.takeScreen(*snapshot, snapshotNumber);
  const std::vector<PhoneSound> sounds = hub.takeSounds();
  std::vector<std::string> messages;
  const Nanos now = HostClock::monotonicNow();
  // Tones in a row go as one message.
  std::vector<ScheduledTone> run;
  // Keeps the hub's order: tone, tone, silence, tone become three messages, the two tones, the
  // silence and the last tone. A silence therefore first sends off the tones gathered before it.
  for (const PhoneSound& sound : sounds) {
    if (!sound.silence) {
      run.push_back(sound.tone);
      continue;
    }
    if (!run.empty())
      messages.push_back(ScreenEncoding::tones(run, now));
    run.clear();
    messages.push_back(ScreenEncoding::silence(sound.at, now));
  }
  if (!run.empty())
    messages.push_back(ScreenEncoding::tones(run, now));
  for (const std::weak_ptr<PhoneSocket>& held : sockets) {
    const std::shared_ptr<PhoneSocket> socket = held.lock();
    if (!socket)
      continue;
    for (const std::string& message : messages)
      socket->sound(message);
    socket->pump();
  }
}

// Opens, binds and listens here rather than in start, so that an unusable address or a port
// already taken throws to the caller before there is a thread to end.
WebServer::WebServer(WebServerSettings settings) : state_(std::make_shared<State>()) {
  State& s = *state_;
  s.settings = std::move(settings);
  beast::error_code error;
  const asio::ip::address address = asio::ip::make_address(s.settings.where.address, error);
  const tcp::endpoint endpoint{address, static_cast<unsigned short>(s.settings.where.port)};
  // Looks at the shared error by reference, so it has to follow each call directly, before the
  // next one overwrites it.
  const auto check = [&](const char* what) {
    if (error)
      throw std::runtime_error("cannot " + std::string(what) + " " + s.settings.where.address +
                               ":" + std::to_string(s.settings.where.port) + ": " +
                               error.message());
  };
  check("use the address");
  s.acceptor.open(endpoint.protocol(), error);
  check("listen on");
  // Has to be set before bind: it lets a restarted server take the port while old connections on
  // it still linger in the system.
  s.acceptor.set_option(asio::socket_base::reuse_address(true), error);
  check("listen on");
  s.acceptor.bind(endpoint, error);
  check("listen on");
  s.acceptor.listen(asio::socket_base::max_listen_connections, error);
  check("listen on");
  // The phones' tokens are kept hashed: without the library to hash them, no server.
  Sha256Library::load();
  s.tokens = PhoneTokenFile::load(s.settings.phonesFile);
  s.pairing.code = PairingRules::newCode();
  // Weak, because the hub is a member of State: a strong reference in its callback would keep
  // State alive for ever.
  std::weak_ptr<State> weak = state_;
  s.hub.changed = [weak] {
    const std::shared_ptr<State> state = weak.lock();
    // exchange gives the former value, so only the first change since the last pull began posts
    // one. The posted handler holds State until it has run.
    if (state && !state->pullPosted.exchange(true))
      asio::post(state->io, [state] { state->pull(); });
  };
}

WebServer::~WebServer() {
  State& s = *state_;
  s.hub.changed = nullptr;
  // Without a start there is no thread to stop, and joining one would throw.
  if (!s.thread.joinable())
    return;
  // Posted rather than called, since the lists and the sockets belong to the server's thread.
  asio::post(s.io, [&s] { s.shutDown(); });
  // Closed sockets end their handlers at once; should one hang, the run is stopped anyway.
  std::unique_lock lock(s.endMutex);
  if (!BoundedWait::until(s.endCondition, lock, BoundedWait::after(std::chrono::seconds(2)),
                          [&s] { return s.ended; }))
    s.io.stop();
  // The thread needs this mutex to set ended after its run, so joining with it held would hang
  // whenever the wait ran out.
  lock.unlock();
  s.thread.join();
}

void WebServer::start(std::function<void(const std::string&, const std::string&)> announce) {
  State& s = *state_;
  s.announce = std::move(announce);
  if (s.announce)
    s.announce(s.url(), s.pairing.code);
  if (s.settings.quitOnSignal) {
    s.signals.add(SIGTERM);
    s.signals.async_wait([&s](beast::error_code error, int) {
      if (!error)
        s.hub.push({InputEvent::Kind::Quit, {}});
    });
  }
  // Before the thread starts, so that run finds work waiting; with none it would return at once.
  s.accept();
  s.thread = std::thread([&s] {
    // Named, as the sound's thread is, for what counts a thread's share of the ride.
    ::pthread_setname_np(::pthread_self(), "PhoneServer");
    // Returns when no handler is left, as after shutDown, or when the destructor stops the
    // context.
    s.io.run();
    const std::lock_guard lock(s.endMutex);
    s.ended = true;
    s.endCondition.notify_all();
  });
}

PhoneHub& WebServer::hub() {
  return state_->hub;
}

std::string WebServer::url() const {
  return state_->url();
}

PairingOffer WebServer::offerPairing() {
  // The token and the address are made before the lock is taken, so the server's thread does not
  // wait on the system's list of interfaces.
  State& s = *state_;
  const std::string token = PairingRules::newToken();
  // A phone scans the page: it needs an address of the machine's, not "all of them".
  const std::string url =
      serveUrl({reachableAddress(s.settings.where.address, ownAddresses()), s.settings.where.port});
  const std::lock_guard lock(s.pairingMutex);
  PairingRules::offerLink(s.pairing, token, HostClock::monotonicNow());
  // The code is copied while the lock is still held. With the token ab the link ends in
  // "?pair=ab", which answer reads back from the query.
  return {url, s.pairing.code, url + "?pair=" + token};
}
} // namespace rideo
