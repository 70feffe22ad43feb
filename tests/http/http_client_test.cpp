#include "platform/http/http_client.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/out_of_memory.h"
#include "tests/support/loopback_server.h"

namespace {

using platform::http_read;
using test_support::http_response;
using test_support::LoopbackServer;
using test_support::Reply;
using test_support::Request;
using test_support::Transport;
using namespace std::chrono_literals;
using namespace std::string_view_literals;

constexpr std::string_view user_agent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";

LoopbackServer page_server(std::string body = "<html>page</html>") {
  return LoopbackServer([body](const Request&) { return Reply{http_response(200, body)}; });
}

std::string port_of(const LoopbackServer& server) { return std::to_string(server.port()); }

// The headers as a sorted list of "Name: value", to compare the exact set sent.
std::vector<std::string> header_set(const Request& request) {
  std::vector<std::string> lines;
  for (const auto& [name, value] : request.headers) lines.push_back(name + ": " + value);
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> browser_headers(const std::string& host) {
  std::vector<std::string> lines{"Accept: */*", "Host: " + host,
                                 "User-Agent: " + std::string(user_agent)};
  std::sort(lines.begin(), lines.end());
  return lines;
}

// True when the server had accepted no connection before this call. A connection of our
// own joins the same queue, so once it has been accepted every earlier one has been too.
bool saw_no_connection(const LoopbackServer& server) {
  const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(server.port()));
  const bool connected =
      ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(probe);
  return connected && server.wait_for_connections(1, 10s) && server.connection_count() == 1;
}

// Sets or removes an environment variable for one test and puts the old value back.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~ScopedEnvironment() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpRead, SendsTheAddressAsTypedWithOnlyTheBrowserHeaders) {
  struct Case {
    std::string path_and_query;
    std::string request_line;
  };
  const Case cases[] = {
      {"/item.htm?id=1", "GET /item.htm?id=1 HTTP/1.0"},
      {"/item.htm?id=1#detail", "GET /item.htm?id=1 HTTP/1.0"},
      {"/item.htm#a?b#c", "GET /item.htm HTTP/1.0"},
      {"", "GET / HTTP/1.0"},
      {"?id=1", "GET /?id=1 HTTP/1.0"},
      {"/a/./b/../c.htm", "GET /a/c.htm HTTP/1.0"},
      {"/%41%zz?q=%E4", "GET /%41%zz?q=%E4 HTTP/1.0"},
      // libcurl escapes the bytes above 0x7F of the path, which names the same bytes to
      // the server; those of the query go as typed.
      {"/\xC9\xCC\xC6\xB7?q=\xD6\xD0\xCE\xC4", "GET /%c9%cc%c6%b7?q=\xD6\xD0\xCE\xC4 HTTP/1.0"},
      {"/\"<>{}|\\^`'", "GET /\"<>{}|\\^`' HTTP/1.0"},
      // A blank left as it is would split the request line.
      {"/a b.htm?q=x y", "GET /a%20b.htm?q=x%20y HTTP/1.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path_and_query);
    LoopbackServer server = page_server();
    EXPECT_EQ(http_read(server.url(c.path_and_query)).view(), "<html>page</html>"sv);
    const std::vector<Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].request_line, c.request_line);
    EXPECT_EQ(header_set(requests[0]), browser_headers("127.0.0.1:" + port_of(server)));
  }
}

TEST(HttpRead, GivesTheBodyAsItCame) {
  const std::string big(3 << 20, 'x');
  struct Case {
    const char* name;
    std::string response;
    std::string body;
  };
  const Case cases[] = {
      {"ok", http_response(200, "<html>ok</html>"), "<html>ok</html>"},
      {"not found", http_response(404, "<html>gone</html>"), "<html>gone</html>"},
      {"server error", http_response(500, "oops"), "oops"},
      {"zero bytes kept", http_response(200, std::string("a\0b", 3)), std::string("a\0b", 3)},
      {"empty", http_response(200, ""), ""},
      {"no length, ends at close", "HTTP/1.0 200 OK\r\n\r\n" + big, big},
      {"cut off part-way",
       "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n" + std::string(40, 'y'),
       std::string(40, 'y')},
      {"announces far more than it has",
       "HTTP/1.1 200 OK\r\nContent-Length: 1000000000000000\r\nConnection: close\r\n\r\nten bytes!",
       "ten bytes!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const Request&) { return Reply{c.response}; });
    EXPECT_EQ(http_read(server.url("/item.htm")).view(), c.body);
  }
}

TEST(HttpRead, FollowsRedirectsToTheFinalPageKeepingNoCookie) {
  LoopbackServer server([](const Request& request) {
    if (request.request_line.starts_with("GET /moved "))
      return Reply{http_response(302, "see elsewhere",
                                 "Location: /item.htm?id=2\r\nSet-Cookie: cart=17; Path=/\r\n")};
    return Reply{http_response(200, "final page")};
  });
  EXPECT_EQ(http_read(server.url("/moved")).view(), "final page"sv);
  const std::vector<Request> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].request_line, "GET /item.htm?id=2 HTTP/1.0");
  // No cookie sent back and no referrer added on the way.
  EXPECT_EQ(header_set(requests[1]), browser_headers("127.0.0.1:" + port_of(server)));
}

TEST(HttpRead, EndsARedirectLoop) {
  LoopbackServer server(
      [](const Request&) { return Reply{http_response(302, "again", "Location: /loop\r\n")}; });
  EXPECT_EQ(http_read(server.url("/loop")).view(), ""sv);
  EXPECT_GE(server.requests().size(), 2u);
  EXPECT_LE(server.requests().size(), 21u);
}

TEST(HttpRead, DoesNotFollowARedirectOffTheWeb) {
  LoopbackServer elsewhere = page_server("secret");
  const std::string targets[] = {
      "file:///etc/passwd",
      "ftp://127.0.0.1:" + port_of(elsewhere) + "/secret",
  };
  for (const std::string& target : targets) {
    SCOPED_TRACE(target);
    LoopbackServer server([&](const Request&) {
      return Reply{http_response(302, "moved", "Location: " + target + "\r\n")};
    });
    EXPECT_EQ(http_read(server.url("/item.htm")).view(), ""sv);
    EXPECT_EQ(server.requests().size(), 1u);
  }
  EXPECT_TRUE(saw_no_connection(elsewhere));
}

TEST(HttpRead, SendsNothingForAnAddressItCannotFetch) {
  LoopbackServer server = page_server();
  const std::string port = port_of(server);
  const std::string addresses[] = {
      "",
      "127.0.0.1:" + port + "/item.htm",  // no scheme
      "localhost:" + port + "/item.htm",  // reads as the scheme "localhost"
      "//127.0.0.1:" + port + "/item.htm",
      " http://127.0.0.1:" + port + "/item.htm",  // nothing is trimmed
      "ftp://127.0.0.1:" + port + "/item.htm",
      "file:///etc/passwd",
      "gopher://127.0.0.1:" + port + "/item.htm",
      "http://127.0.0.1:" + port + "/item.htm\r\nX-Injected: 1",
      "http://127.0.0.1:99999/item.htm",
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    EXPECT_EQ(http_read(address).view(), ""sv);
  }
  EXPECT_TRUE(saw_no_connection(server));
}

TEST(HttpRead, RejectsAServerWhoseCertificateItCannotTrust) {
  LoopbackServer server([](const Request&) { return Reply{http_response(200, "tls page")}; },
                        Transport::tls);
  EXPECT_EQ(http_read(server.url("/item.htm")).view(), ""sv);
  EXPECT_TRUE(server.requests().empty());

  // The same server does answer a client that skips the check, so the empty answer
  // above came from the certificate.
  std::string body;
  CURL* curl = curl_easy_init();
  ASSERT_NE(curl, nullptr);
  const std::string url = server.url("/item.htm");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 0L);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION,
      +[](char* data, std::size_t size, std::size_t count, void* user) {
        static_cast<std::string*>(user)->append(data, size * count);
        return size * count;
      });
  EXPECT_EQ(curl_easy_perform(curl), CURLE_OK);
  curl_easy_cleanup(curl);
  EXPECT_EQ(body, "tls page");
}

TEST(HttpRead, GoesThroughTheSystemProxy) {
  LoopbackServer proxy = page_server("through the proxy");
  const ScopedEnvironment http_proxy("http_proxy", proxy.url("").c_str());
  const ScopedEnvironment no_proxy("no_proxy", nullptr);
  const ScopedEnvironment no_proxy_upper("NO_PROXY", nullptr);

  EXPECT_EQ(http_read("http://shop.invalid/item.htm?id=7#top").view(), "through the proxy"sv);
  const std::vector<Request> requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].request_line, "GET http://shop.invalid/item.htm?id=7 HTTP/1.0");
  EXPECT_EQ(header_set(requests[0]), browser_headers("shop.invalid"));
}

TEST(HttpRead, GivesCredentialsOnlyToTheHostOfTheAddress) {
  LoopbackServer elsewhere = page_server("other host");
  LoopbackServer server([&](const Request&) {
    const std::string target = "http://localhost:" + port_of(elsewhere) + "/next";
    return Reply{http_response(302, "moved", "Location: " + target + "\r\n")};
  });
  const std::string address = "http://shopper:secret@127.0.0.1:" + port_of(server) + "/item.htm";

  EXPECT_EQ(http_read(address).view(), "other host"sv);
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].header("Authorization"), "Basic c2hvcHBlcjpzZWNyZXQ=");
  ASSERT_EQ(elsewhere.requests().size(), 1u);
  EXPECT_EQ(elsewhere.requests()[0].header("Authorization"), "");
}

TEST(HttpRead, GivesUpOnAStalledServerKeepingWhatCame) {
  struct Case {
    const char* name;
    std::string sent_before_stalling;
    std::string body;
  };
  const Case cases[] = {
      {"never answers", "", ""},
      {"stops within the headers", "HTTP/1.0 200 OK\r\nContent-", ""},
      {"stops part-way", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n<html>userId\":\"7\",\"",
       "<html>userId\":\"7\",\""},
      {"redirects to where nothing comes",
       "HTTP/1.0 302 Found\r\nLocation: /next\r\nContent-Length: 0\r\n\r\n", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server([&](const Request& request) {
      Reply reply{request.request_line.starts_with("GET /item.htm ") ? c.sent_before_stalling : ""};
      reply.hold_open = true;
      return reply;
    });
    EXPECT_EQ(http_read(server.url("/item.htm"), {.connect = 10s, .stall = 1s}).view(), c.body);
  }
}

// /item.htm redirects to /1, /1 to /2 and so on to /5, which gives the page; each hop
// answers after a short wait.
Reply redirect_chain_hop(const Request& request) {
  const std::string& line = request.request_line;
  const std::string path = line.substr(4, line.find(' ', 4) - 4);
  const int hop = path == "/item.htm" ? 0 : std::stoi(path.substr(1));
  Reply reply{hop < 5 ? http_response(302, "", "Location: /" + std::to_string(hop + 1) + "\r\n")
                      : http_response(200, "page")};
  reply.delay = 800ms;
  return reply;
}

// Each server here takes well over the stall time in all, yet never falls silent for
// that long: every byte from it counts, whichever hop and part of the response it is in.
TEST(HttpRead, KeepsWaitingWhileTheServerKeepsSending) {
  struct Case {
    const char* name;
    LoopbackServer::Responder responder;
  };
  const Case cases[] = {
      {"headers one byte at a time",
       [](const Request&) {
         Reply reply{"HTTP/1.0 200 OK\r\n\r\npage"};
         reply.byte_gap = 250ms;
         return reply;
       }},
      {"a chain of redirects, each answered quickly", redirect_chain_hop},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoopbackServer server(c.responder);
    EXPECT_EQ(http_read(server.url("/item.htm"), {.connect = 10s, .stall = 2s}).view(), "page"sv);
  }
}

// Reserved while the current mapping of the process, plus this, is all it may use.
constexpr rlim_t address_space_headroom = 64 << 20;

rlim_t current_address_space() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.starts_with("VmSize:")) return std::stoull(line.substr(7)) * 1024;
  return 0;
}

TEST(HttpRead, ThrowsOutOfMemoryWhenTheBodyCannotGrow) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves the address space a limit would cut";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "AddressSanitizer reserves the address space a limit would cut";
#endif
#endif
  // No length announced: the body grows as it arrives until the limit stops it.
  LoopbackServer server([](const Request&) {
    return Reply{"HTTP/1.0 200 OK\r\n\r\n" + std::string(256 << 20, 'x')};
  });
  const std::string url = server.url("/big.htm");

  // The fetch runs in a child whose address space is cut short; the server stays here.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    const rlim_t budget = current_address_space() + address_space_headroom;
    const rlimit limit{budget, budget};
    int code = 10;
    if (::setrlimit(RLIMIT_AS, &limit) == 0) {
      try {
        http_read(url);
        code = 11;  // the whole body fitted
      } catch (const platform::OutOfMemory& failure) {
        code = failure.bytes() > (1u << 20) ? 0 : 12;  // the size of the room asked for
      } catch (...) {
        code = 13;
      }
    }
    ::_exit(code);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
