#pragma once
// The way one request takes to the server: the proxy it goes through and
// the host names that libcurl will look up for it. The transport chooses the
// proxy itself, reading the environment as libcurl would, so that it knows
// every name beforehand and can look each one up within its own limit.

#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct UrlHost {
  std::string scheme;  // lower case
  std::string host;    // an IPv6 address without its brackets
  int port = 0;        // the scheme's default port when the URL gives none
};

// The scheme, host and port of a request URL; empty when it cannot be read.
std::optional<UrlHost> ReadUrlHost(const std::string& url);

// The proxy that the environment names for a request to `server`, as libcurl
// reads it: none ("") when no_proxy (else NO_PROXY) covers the host;
// otherwise <scheme>_proxy, then (except for http, whose upper-case form a
// web server's CGI request could set) <SCHEME>_PROXY, then all_proxy, then
// ALL_PROXY. The first of these that is set wins, even when it is empty.
std::string ChooseEnvironmentProxy(const UrlHost& server);

// Whether a no_proxy list covers `host`: "*" covers every host; otherwise
// the entries, separated by commas or blanks, cover a name equal to them or
// ending in "." and them (leading and trailing dots aside), and an address
// equal to them or inside their "address/bits" range.
bool NoProxyCovers(const std::string& host, const std::string& list);

// The hosts and ports libcurl looks up for a request to `server` through
// `proxy` (empty: none): the server's own, the proxy's, or for a SOCKS4 or
// SOCKS5 proxy both (those take an address, the others a name). Empty when
// the proxy cannot be read or its scheme is not one libcurl takes.
std::optional<std::vector<UrlHost>> NamesLibcurlLooksUp(const UrlHost& server,
                                                       const std::string& proxy);

}  // namespace velmora
