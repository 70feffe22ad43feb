#include "platform/http/curl_read.h"

#include <curl/curl.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr const char* user_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr const char* web_schemes = "http,https";
constexpr long max_redirects = 20;  // as many as browsers follow
// "Accept: */*" as a browser asks, and no "Proxy-Connection", which libcurl would add
// on its own when the request goes through a proxy.
constexpr std::array request_headers{"Accept: */*", "Proxy-Connection:"};

struct CurlFree {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlFree>;
using UrlHandle = std::unique_ptr<CURLU, CurlFree>;
using HeaderList = std::unique_ptr<curl_slist, CurlFree>;

bool curl_ready() {
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

// A blank would end the request target early and pass the rest of the address off as
// the protocol version, so blanks alone are escaped here; every other byte is handed on
// as typed.
std::string with_blanks_escaped(const Text& address) {
  std::string escaped;
  escaped.reserve(address.size());
  for (char byte : address) {
    if (byte == ' ')
      escaped += "%20";
    else
      escaped += byte;
  }
  return escaped;
}

// Scheme, credentials, host, port, and path with query; "." and ".." segments resolved,
// the fragment kept out of the request, nothing decoded. Null when the address cannot
// be split: no scheme, a control character (which could forge a header line), a bad
// port.
UrlHandle split_address(const Text& address) {
  if (address.empty()) return nullptr;
  UrlHandle url(curl_url());
  if (!url ||
      curl_url_set(url.get(), CURLUPART_URL, with_blanks_escaped(address).c_str(), 0) != CURLUE_OK)
    return nullptr;
  return url;
}

HeaderList make_request_headers() {
  curl_slist* list = nullptr;
  for (const char* header : request_headers) {
    curl_slist* longer = curl_slist_append(list, header);
    if (longer == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = longer;
  }
  return HeaderList(list);
}

struct Transfer {
  explicit Transfer(std::chrono::steady_clock::duration stall_time) : stall(stall_time) {}

  std::chrono::steady_clock::duration stall;
  ByteSet body;
  // Set when the body could not be stored; thrown once libcurl has returned, since an
  // exception must not pass through its C frames.
  std::exception_ptr failure;
  // The sockets libcurl has open for the request, and the bytes that came on those it
  // has closed: together every byte from the server, on every hop.
  std::vector<curl_socket_t> sockets;
  std::uint64_t bytes_on_closed_sockets = 0;
  std::uint64_t bytes_seen = 0;
  std::chrono::steady_clock::time_point last_byte_at = std::chrono::steady_clock::now();
};

// The bytes that have come on a TCP socket, headers and all, as the kernel counted them.
std::uint64_t bytes_received(curl_socket_t socket) {
  tcp_info info{};
  socklen_t length = sizeof info;
  if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 ||
      length < offsetof(tcp_info, tcpi_bytes_received) + sizeof info.tcpi_bytes_received)
    return 0;
  return info.tcpi_bytes_received;
}

std::uint64_t bytes_from_server(const Transfer& transfer) {
  std::uint64_t total = transfer.bytes_on_closed_sockets;
  for (curl_socket_t socket : transfer.sockets) total += bytes_received(socket);
  return total;
}

// libcurl's own progress counts only body bytes, so the request opens and closes its
// sockets here, where the stall watch can ask each how many bytes came.
curl_socket_t open_socket(void* user, curlsocktype, curl_sockaddr* address) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const curl_socket_t socket =
      ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (socket == CURL_SOCKET_BAD) return socket;
  try {
    transfer.sockets.push_back(socket);
  } catch (const std::bad_alloc&) {
    ::close(socket);
    return CURL_SOCKET_BAD;
  }
  return socket;
}

int close_socket(void* user, curl_socket_t socket) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  transfer.bytes_on_closed_sockets += bytes_received(socket);
  std::erase(transfer.sockets, socket);
  return ::close(socket);
}

std::size_t take_body(char* data, std::size_t size, std::size_t count, void* user) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  try {
    transfer.body.append({data, size * count});
    return size * count;
  } catch (...) {
    transfer.failure = std::current_exception();
    return CURL_WRITEFUNC_ERROR;
  }
}

// Called at least once a second: ends the transfer when no byte has come from the
// server for the stall time, keeping what has come.
int watch_stall(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  Transfer& transfer = *static_cast<Transfer*>(user);
  const auto now = std::chrono::steady_clock::now();
  const std::uint64_t received = bytes_from_server(transfer);
  if (received != transfer.bytes_seen) {
    transfer.bytes_seen = received;
    transfer.last_byte_at = now;
    return 0;
  }
  return now - transfer.last_byte_at >= transfer.stall ? 1 : 0;
}

long milliseconds(std::chrono::seconds duration) {
  return static_cast<long>(std::chrono::milliseconds(duration).count());
}

// Every option of the page request. False when libcurl refuses one; nothing is sent then.
bool set_request_options(CURL* curl, CURLU* address, curl_slist* headers, Transfer& transfer,
                         const HttpTimeouts& timeouts) {
  const CURLcode results[] = {
      // The address as split: scheme, credentials, host, port, path and query.
      curl_easy_setopt(curl, CURLOPT_CURLU, address),
      // Only web pages, also where a redirect points: never file:, ftp: and the like.
      curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, web_schemes),
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, web_schemes),
      // A moved page is fetched where it went; the bound ends a redirect loop.
      curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L),
      curl_easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects),
      // Credentials written in the address are for its host, not for where it redirects.
      curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L),
      // The request of an old browser: HTTP/1.0 without keep-alive, its user agent.
      curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0)),
      curl_easy_setopt(curl, CURLOPT_USERAGENT, user_agent),
      curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers),
      // Certificates are checked against the system's store; a failed check gives nothing.
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L),
      curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L),
      // A server that never answers must not hold the window for ever, while a slow
      // download that keeps moving is never cut: no overall time-out.
      curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(timeouts.connect)),
      // The stall watch counts every byte from the server, headers and redirects too.
      curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, open_socket),
      curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &transfer),
      curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, close_socket),
      curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &transfer),
      curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L),
      curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watch_stall),
      curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer),
      // Time-outs without signals, which would land on the toolkit's threads.
      curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L),
      // The body whatever the status code, stored as it arrives.
      curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, take_body),
      curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer),
      // Left as libcurl has them: the proxy comes from the system (http_proxy,
      // https_proxy, no_proxy); there is no cache, and no cookie is kept or sent.
  };
  return std::ranges::all_of(results, [](CURLcode result) { return result == CURLE_OK; });
}

}  // namespace

ByteSet curl_read(const Text& address, const HttpTimeouts& timeouts) {
  if (!curl_ready()) return {};
  const UrlHandle url = split_address(address);
  if (!url) return {};
  // Made before the handle, which may still close a socket of the request as it ends.
  Transfer transfer(timeouts.stall);
  const CurlHandle curl(curl_easy_init());
  const HeaderList headers = make_request_headers();
  if (!curl || !headers) return {};
  if (!set_request_options(curl.get(), url.get(), headers.get(), transfer, timeouts)) return {};
  const CURLcode result = curl_easy_perform(curl.get());
  if (result == CURLE_WRITE_ERROR && transfer.failure) std::rethrow_exception(transfer.failure);

  // Every other result keeps what arrived: nothing when the request failed before the
  // body, the bytes so far when it failed part-way.
  transfer.body.shrink_to_fit();
  return std::move(transfer.body);
}

}  // namespace platform
