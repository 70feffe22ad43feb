#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace test_support {

// One request as the server received it.
struct Request {
  std::string request_line;                                  // e.g. "GET /item.htm?id=1 HTTP/1.0"
  std::vector<std::pair<std::string, std::string>> headers;  // in order, as sent
  std::string head;  // the raw bytes up to and including the blank line

  // The value of the first header of that name (case-insensitive), or empty.
  std::string header(std::string_view name) const;
};

// What the server does with one connection.
struct Reply {
  std::string bytes;                      // sent as they stand: status line, headers, body
  std::chrono::milliseconds delay{0};     // wait before sending
  bool hold_open = false;                 // after sending, keep the connection open until
                                          // the server is destroyed (a stalled transfer)
  std::chrono::milliseconds byte_gap{0};  // when set, the bytes go one at a time with
                                          // this wait before each (a slow server)
};

// Builds a complete response; Content-Length is added unless `headers` names one.
std::string http_response(int status, std::string_view body,
                          std::string_view headers = "Content-Type: text/html\r\n");

// How the server talks on each connection.
enum class Transport {
  plain,
  tls,  // HTTPS with a certificate made for this server and signed by itself, so no
        // client that checks certificates trusts it
};

// A scripted HTTP server on 127.0.0.1 and a free port, serving each connection on a
// thread of its own; it counts every connection it accepts and records every request
// it reads.
class LoopbackServer {
 public:
  using Responder = std::function<Reply(const Request&)>;

  explicit LoopbackServer(Responder responder, Transport transport = Transport::plain);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // "http://127.0.0.1:port/..." ("https://" for Transport::tls)
  std::string url(std::string_view path_and_query = "/") const;
  std::vector<Request> requests() const;
  // Waits until at least `count` requests have been read, at most `timeout`.
  bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

  std::size_t connection_count() const;
  // Waits until at least `count` connections have been accepted, at most `timeout`.
  bool wait_for_connections(std::size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace test_support
