/*
 * Runs a scripted HTTP/1.x server on the loopback address for tests. The constructor binds a
 * listening socket to a port the kernel picks and starts an acceptor thread, which gives each
 * accepted socket a worker thread of its own. Each worker reads one request head, records it, asks
 * the responder for a Reply and sends it, either plainly or through TLS. State keeps the recorded
 * requests, the connection count and the worker list under one mutex, and one condition variable
 * wakes both the waiting query methods and the replies that are delayed byte by byte or held open.
 */
#include "tests/support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <list>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "tests/support/self_signed_tls.h"

namespace test_support {
namespace {

// Compares header names byte for byte, ignoring ASCII case; the four-iterator std::equal also
// requires equal lengths, so "Host" and "Hostname" differ.
bool same_name(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// Expects a head that ends with the blank line. A line without a colon gives the whole line as the
// name and an empty value, and only leading spaces are trimmed from a value, so "X:  a " gives "a
// ".
Request parse_head(std::string head) {
  Request request;
  std::size_t line_end = head.find("\r\n");
  request.request_line = head.substr(0, line_end);
  std::size_t pos = line_end + 2;
  while (pos < head.size()) {
    std::size_t end = head.find("\r\n", pos);
    // An empty line is the blank line that closes the head, so parsing stops there.
    if (end == std::string::npos || end == pos) break;
    std::string line = head.substr(pos, end - pos);
    std::size_t colon = line.find(':');
    std::string value = colon == std::string::npos ? "" : line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    request.headers.emplace_back(line.substr(0, colon), value);
    pos = end + 2;
  }
  request.head = std::move(head);
  return request;
}

// One accepted connection, plain or TLS.
class Connection {
 public:
  // With a context, the TLS handshake runs at once, on the worker's thread; a failure is recorded
  // rather than thrown, and usable() reports it.
  Connection(int fd, SSL_CTX* tls) : fd_(fd) {
    if (tls == nullptr) return;
    ssl_ = SSL_new(tls);
    if (ssl_ != nullptr && SSL_set_fd(ssl_, fd) == 1 && SSL_accept(ssl_) == 1) return;
    handshake_failed_ = true;
  }
  // close_notify is sent only after a completed handshake. The socket itself is closed by
  // reap_finished or the server's destructor, not here.
  ~Connection() {
    if (ssl_ == nullptr) return;
    if (!handshake_failed_) SSL_shutdown(ssl_);
    SSL_free(ssl_);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  bool usable() const { return !handshake_failed_; }

  long receive(char* buffer, int size) {
    if (ssl_ != nullptr) return SSL_read(ssl_, buffer, size);
    return static_cast<long>(::recv(fd_, buffer, static_cast<std::size_t>(size), 0));
  }

  // Writes in chunks of at most 1 MiB so each length fits the int that SSL_write takes. A partial
  // write advances by what was sent, and an error or zero stops quietly with the rest unsent.
  // MSG_NOSIGNAL keeps a peer that has closed from raising SIGPIPE.
  void send_all(std::string_view bytes) {
    while (!bytes.empty()) {
      const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 20));
      const long sent =
          ssl_ != nullptr ? SSL_write(ssl_, bytes.data(), chunk)
                          : static_cast<long>(::send(
                                fd_, bytes.data(), static_cast<std::size_t>(chunk), MSG_NOSIGNAL));
      if (sent <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
  }

 private:
  int fd_;
  SSL* ssl_ = nullptr;
  bool handshake_failed_ = false;
};

}  // namespace

std::string Request::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (same_name(key, name)) return value;
  return {};
}

std::string http_response(int status, std::string_view body, std::string_view headers) {
  std::string response = "HTTP/1.1 " + std::to_string(status) + " Status\r\n";
  response += headers;
  if (headers.find("Content-Length") == std::string_view::npos)
    response += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  response += "Connection: close\r\n\r\n";
  response += body;
  return response;
}

struct LoopbackServer::State {
  struct Worker {
    std::thread thread;
    int fd;
    // Set by the worker thread under the mutex as its very last step, so reap_finished can join it
    // without a long wait.
    bool done = false;
  };

  Responder responder;
  TlsContext tls;
  int listen_fd = -1;
  int port = 0;
  // Atomic because accept_loop tests it outside the mutex; the condition-variable predicates read
  // it under the mutex.
  std::atomic<bool> stopping{false};
  std::thread acceptor;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<Request> requests;
  std::size_t connection_count = 0;
  std::list<Worker> workers;

  // Stops early when the server is being destroyed.
  void send_byte_by_byte(Connection& connection, std::string_view bytes,
                         std::chrono::milliseconds gap) {
    for (char byte : bytes) {
      {
        std::unique_lock lock(mutex);
        // Waits one gap before each byte. A notify after stopping is set ends the wait early, and
        // the rest of the reply is dropped.
        if (changed.wait_for(lock, gap, [this] { return stopping.load(); })) return;
      }
      connection.send_all({&byte, 1});
    }
  }

  void serve(int fd) {
    Connection connection(fd, tls.get());
    if (!connection.usable()) return;
    std::string head;
    char buffer[4096];
    // Reads until the blank line has arrived; any bytes after it from the same read are cut off by
    // the resize below.
    while (head.find("\r\n\r\n") == std::string::npos) {
      long got = connection.receive(buffer, sizeof buffer);
      if (got <= 0) return;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    // For "GET / HTTP/1.0\r\n\r\nxyz" the blank line is found at 14, so the head is cut to 18
    // bytes and "xyz" is dropped.
    head.resize(head.find("\r\n\r\n") + 4);
    Request request = parse_head(std::move(head));
    {
      std::lock_guard lock(mutex);
      // The request is recorded and waiters are woken before the responder runs, so
      // wait_for_requests can return while the reply is still pending.
      requests.push_back(request);
    }
    changed.notify_all();
    Reply reply = responder(request);
    // This sleep does not watch stopping, so the destructor's join waits out the whole delay.
    if (reply.delay.count() > 0) std::this_thread::sleep_for(reply.delay);
    if (reply.byte_gap.count() > 0)
      send_byte_by_byte(connection, reply.bytes, reply.byte_gap);
    else
      connection.send_all(reply.bytes);
    // Keeps this thread, and with it the connection, alive until the destructor sets stopping and
    // notifies.
    if (reply.hold_open) {
      std::unique_lock lock(mutex);
      changed.wait(lock, [this] { return stopping.load(); });
    }
  }

  // Finished connections are closed and their threads joined as new ones come, so a
  // long benchmark run does not pile up descriptors and threads.
  void reap_finished() {
    // Called with the mutex held. Because done is set under the same mutex at the very end of a
    // worker, each join here returns promptly.
    for (auto worker = workers.begin(); worker != workers.end();) {
      if (!worker->done) {
        ++worker;
        continue;
      }
      worker->thread.join();
      ::close(worker->fd);
      worker = workers.erase(worker);
    }
  }

  void accept_loop() {
    while (!stopping) {
      // The destructor shuts down the listening socket to end this blocking wait.
      int fd = ::accept(listen_fd, nullptr, nullptr);
      if (fd < 0) continue;
      {
        std::lock_guard lock(mutex);
        // Checked again under the mutex: the destructor's pass that shuts down worker sockets
        // would miss a worker added after it.
        if (stopping) {
          ::close(fd);
          break;
        }
        reap_finished();
        ++connection_count;
        // std::list keeps each Worker at a fixed address, so the thread may hold a reference to it
        // while other workers are added or erased.
        Worker& worker = workers.emplace_back(Worker{{}, fd});
        // The thread cannot set done before this assignment has finished, because it needs the
        // mutex that is still held here.
        worker.thread = std::thread([this, &worker, fd] {
          serve(fd);
          ::shutdown(fd, SHUT_RDWR);
          std::lock_guard done_lock(mutex);
          worker.done = true;
        });
      }
      changed.notify_all();
    }
  }
};

LoopbackServer::LoopbackServer(Responder responder, Transport transport)
    : state_(std::make_unique<State>()) {
  state_->responder = std::move(responder);
  if (transport == Transport::tls) state_->tls = make_self_signed_tls_context();
  state_->listen_fd = ::socket(AF_INET, SOCK_STREAM, 0);
  int on = 1;
  ::setsockopt(state_->listen_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  // The zeroed address leaves port 0, so the kernel chooses a free port and getsockname reads it
  // back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(state_->listen_fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(state_->listen_fd, 64) != 0 ||
      ::getsockname(state_->listen_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("loopback server: cannot listen");
  state_->port = ntohs(address.sin_port);
  // Started last, once the port and the TLS context are in place, because the acceptor's workers
  // read both.
  state_->acceptor = std::thread([this] { state_->accept_loop(); });
}

// Order matters: stopping is set and every worker socket is shut down under the mutex so blocked
// reads return; the notify ends byte gaps and held-open waits; shutting down the listener ends
// accept; the acceptor is joined before the worker list is walked, so the list no longer changes.
LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(state_->mutex);
    state_->stopping = true;
    for (const auto& worker : state_->workers) ::shutdown(worker.fd, SHUT_RDWR);
  }
  state_->changed.notify_all();
  ::shutdown(state_->listen_fd, SHUT_RDWR);
  state_->acceptor.join();
  ::close(state_->listen_fd);
  for (auto& worker : state_->workers) {
    worker.thread.join();
    ::close(worker.fd);
  }
}

int LoopbackServer::port() const { return state_->port; }

std::string LoopbackServer::url(std::string_view path_and_query) const {
  return std::string(state_->tls ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(state_->port) + std::string(path_and_query);
}

std::vector<Request> LoopbackServer::requests() const {
  std::lock_guard lock(state_->mutex);
  return state_->requests;
}

// Returns false if fewer than count requests have been recorded when the timeout ends; the
// predicate is checked under the mutex after each notify.
bool LoopbackServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, timeout, [&] { return state_->requests.size() >= count; });
}

std::size_t LoopbackServer::connection_count() const {
  std::lock_guard lock(state_->mutex);
  return state_->connection_count;
}

bool LoopbackServer::wait_for_connections(std::size_t count,
                                          std::chrono::milliseconds timeout) const {
  std::unique_lock lock(state_->mutex);
  // Woken by the notify that follows each accept.
  return state_->changed.wait_for(lock, timeout, [&] { return state_->connection_count >= count; });
}

}  // namespace test_support
