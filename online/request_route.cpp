/*
 * Works out, before a request starts, which host names libcurl will have to resolve for it.
 * PrepareRoute in the transport first reads the server's scheme, host and port from the URL, then
 * picks a proxy from the environment, then asks for the names that this pair makes libcurl look
 * up. Every step must reach the same answer as libcurl's own rules, because the addresses are
 * fetched beforehand from this result. No state is kept between calls; only the environment is
 * read.
 */
#include "online/request_route.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "online/host_lookup.h"

namespace velmora {
namespace {

struct FreeUrl {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// One part of a parsed URL; empty when it has none.
std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) return "";
  // The text belongs to libcurl, so it is copied first and then released with curl_free.
  std::string value = text;
  curl_free(text);
  return value;
}

std::string Lower(std::string text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // plain char can give for bytes above 127.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

std::string WithoutBrackets(const std::string& host) {
  // libcurl returns an IPv6 host in brackets, a form inet_pton rejects.
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') return host.substr(1, host.size() - 2);
  return host;
}

// Parses as libcurl parses request URLs and proxy strings alike: a missing
// scheme is guessed, unknown schemes are kept for the caller to judge.
std::unique_ptr<CURLU, FreeUrl> ParseUrl(const std::string& text) {
  std::unique_ptr<CURLU, FreeUrl> url(curl_url());
  if (url == nullptr ||
      curl_url_set(url.get(), CURLUPART_URL, text.c_str(), CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) !=
          CURLUE_OK) {
    return nullptr;
  }
  return url;
}

// The scheme, host and port of a parsed URL; port 0 when it gives none and
// `portFlags` asks for no default.
UrlHost HostOf(CURLU* url, unsigned int portFlags) {
  // An absent port reads as an empty string, which atoi turns into 0; both callers test for that.
  return UrlHost{Lower(UrlPart(url, CURLUPART_SCHEME)), WithoutBrackets(UrlPart(url, CURLUPART_HOST)),
                 std::atoi(UrlPart(url, CURLUPART_PORT, portFlags).c_str())};
}

// A proxy string's host and port; without a port libcurl takes 443 for an
// HTTPS proxy and 1080 for every other kind.
std::optional<UrlHost> ReadProxyHost(const std::string& proxy) {
  const auto url = ParseUrl(proxy);
  if (url == nullptr) return std::nullopt;
  UrlHost host = HostOf(url.get(), 0);
  if (host.port == 0) host.port = host.scheme == "https" ? 443 : 1080;
  if (host.host.empty()) return std::nullopt;
  return host;
}

// A variable set to nothing gives an empty string, not nullopt. ChooseEnvironmentProxy relies on
// this: an empty http_proxy stops the search and means a direct connection, even when all_proxy is
// set.
std::optional<std::string> Environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Whether `address` lies in `range` ("address" or "address/bits") of the
// same family.
bool AddressInRange(int family, const std::string& address, std::string range) {
  const std::size_t bytes = family == AF_INET ? 4 : 16;
  std::size_t bits = bytes * 8;
  const std::size_t slash = range.find('/');
  if (slash != std::string::npos) {
    const int given = std::atoi(range.c_str() + slash + 1);
    if (given > 0) bits = static_cast<std::size_t>(given);
    range.resize(slash);
  }
  unsigned char mine[16];
  unsigned char theirs[16];
  // An entry of the other family, or one that is a name, fails to parse here and so never matches.
  // The width check keeps memcmp within the bytes filled in.
  if (bits > bytes * 8 || inet_pton(family, address.c_str(), mine) != 1 ||
      inet_pton(family, range.c_str(), theirs) != 1) {
    return false;
  }
  const std::size_t whole = bits / 8;
  if (std::memcmp(mine, theirs, whole) != 0) return false;
  const unsigned rest = bits % 8;
  // At full width, whole equals the address length, so mine[whole] must not be read.
  if (rest == 0) return true;
  // With 12 bits, whole is 1, rest is 4 and mask is 0xF0: second bytes 16 and 20 differ by 0x04
  // and match, while 16 and 32 differ by 0x30 and do not.
  const unsigned mask = (0xFFu << (8 - rest)) & 0xFFu;
  return ((mine[whole] ^ theirs[whole]) & mask) == 0;
}

// Matches the name itself or a parent domain, ignoring case, one trailing dot on either side and
// one leading dot on the entry. Entry "example" covers "play.example", where index 12 - 7 - 1 = 4
// is a dot, but not "myexample", where index 1 is "y".
bool NameCovered(std::string name, std::string entry) {
  if (!name.empty() && name.back() == '.') name.pop_back();
  if (!entry.empty() && entry.back() == '.') entry.pop_back();
  if (!entry.empty() && entry.front() == '.') entry.erase(0, 1);
  name = Lower(name);
  entry = Lower(entry);
  if (entry.size() == name.size()) return entry == name;
  return entry.size() < name.size() && name[name.size() - entry.size() - 1] == '.' &&
         name.compare(name.size() - entry.size(), entry.size(), entry) == 0;
}

}  // namespace

std::optional<UrlHost> ReadUrlHost(const std::string& url) {
  const auto parsed = ParseUrl(url);
  if (parsed == nullptr) return std::nullopt;
  // The default port fills in 80 for http and 443 for https; a scheme without a known default
  // stays at 0 and is refused below.
  const UrlHost host = HostOf(parsed.get(), CURLU_DEFAULT_PORT);
  if (host.host.empty() || host.port <= 0) return std::nullopt;
  return host;
}

bool NoProxyCovers(const std::string& host, const std::string& list) {
  // The star counts only as the whole list; among other entries it is compared like an ordinary
  // name.
  if (list == "*") return true;
  const int family = AddressLiteralFamily(host);
  std::size_t at = 0;
  while (at < list.size()) {
    if (IsBlank(list[at]) || list[at] == ',') {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < list.size() && !IsBlank(list[end]) && list[end] != ',') ++end;
    const std::string entry = list.substr(at, end - at);
    const bool covered = family == AF_UNSPEC ? NameCovered(host, entry) : AddressInRange(family, host, entry);
    if (covered) return true;
    at = end;
  }
  return false;
}

std::string ChooseEnvironmentProxy(const UrlHost& server) {
  std::optional<std::string> exceptions = Environment("no_proxy");
  if (!exceptions) exceptions = Environment("NO_PROXY");
  if (exceptions && NoProxyCovers(server.host, *exceptions)) return "";
  const std::string name = server.scheme + "_proxy";
  std::optional<std::string> proxy = Environment(name);
  // Capital HTTP_PROXY is skipped, as libcurl does, since CGI programs receive a request's Proxy
  // header under that name.
  if (!proxy && name != "http_proxy") proxy = Environment(Upper(name));
  if (!proxy) proxy = Environment("all_proxy");
  if (!proxy) proxy = Environment("ALL_PROXY");
  return proxy.value_or("");
}

// A proxy is always looked up itself; the server's name is added only for kinds where libcurl
// resolves it locally, so "socks5" gives two names and "socks5h" one. An unlisted scheme gives
// nullopt, on which PrepareRoute fails the request.
std::optional<std::vector<UrlHost>> NamesLibcurlLooksUp(const UrlHost& server, const std::string& proxy) {
  if (proxy.empty()) return std::vector<UrlHost>{server};
  const std::optional<UrlHost> via = ReadProxyHost(proxy);
  if (!via) return std::nullopt;
  struct ProxyKind {
    const char* scheme;
    bool looksUpServer;
  };
  static constexpr ProxyKind kinds[] = {{"http", false},   {"https", false}, {"socks4a", false},
                                        {"socks5h", false}, {"socks", true},  {"socks4", true},
                                        {"socks5", true}};
  for (const ProxyKind& kind : kinds) {
    if (via->scheme != kind.scheme) continue;
    if (kind.looksUpServer) return std::vector<UrlHost>{*via, server};
    return std::vector<UrlHost>{*via};
  }
  return std::nullopt;
}

}  // namespace velmora
