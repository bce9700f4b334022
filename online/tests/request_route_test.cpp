/*
 * Checks with tables of cases how the route of a request is worked out. A URL is split into
 * scheme, host and port, the proxy variables then choose a proxy or none, and the proxy's kind
 * decides which hosts need a lookup. UrlHost is what these steps pass on, but each test builds its
 * own input instead of chaining the calls. Only the proxy test changes the process environment.
 */
#include "online/request_route.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/saved_environment.h"

namespace velmora {
namespace {

TEST(RequestRoute, UrlHostsCarryTheSchemesDefaultPort) {
  struct Case {
    const char* url;
    const char* scheme;
    const char* host;
    int port;
  };
  const Case cases[] = {
      {"https://play.example.org/velmora/v1", "https", "play.example.org", 443},
      {"HTTPS://Play.Example.org:8443/velmora/v1", "https", "Play.Example.org", 8443},
      {"http://127.0.0.1:47832/velmora/v1", "http", "127.0.0.1", 47832},
      {"http://[::1]:80/velmora/v1", "http", "::1", 80},
  };
  for (const Case& c : cases) {
    const std::optional<UrlHost> host = ReadUrlHost(c.url);
    // Must be an ASSERT, as the lines below dereference the optional.
    ASSERT_TRUE(host) << c.url;
    EXPECT_EQ(host->scheme, c.scheme) << c.url;
    EXPECT_EQ(host->host, c.host) << c.url;
    EXPECT_EQ(host->port, c.port) << c.url;
  }
  EXPECT_FALSE(ReadUrlHost("http://[not an address]/velmora/v1"));
  EXPECT_FALSE(ReadUrlHost(""));
}

TEST(RequestRoute, NoProxyListsCoverNamesAndAddressesAsLibcurlReadsThem) {
  struct Case {
    const char* host;
    const char* list;
    bool covered;
  };
  const Case cases[] = {
      {"play.example.org", "*", true},
      {"play.example.org", "example.org", true},
      {"play.example.org", ".example.org", true},
      {"play.example.org", "example.org.", true},
      {"PLAY.example.org", "Example.ORG", true},
      {"example.org", ".example.org", true},
      {"noexample.org", "example.org", false},
      {"play.example.org", "other.org, example.org", true},
      {"play.example.org", " other.org\texample.org ", true},
      {"play.example.org", "other.org,,,example.org", true},
      {"play.example.org", "other.org", false},
      {"play.example.org", "", false},
      {"play.example.org", "*.example.org", false},  // no wild cards beside a lone "*"
      {"play.example.org", "other.org,*", false},
      {"10.1.2.3", "10.0.0.0/8", true},
      {"10.1.2.3", "10.1.2.3", true},
      {"10.1.2.3", "10.1.2.4", false},
      {"10.1.2.3", "11.0.0.0/8", false},
      {"10.1.2.3", "10.1.2.0/25", true},
      {"10.1.2.200", "10.1.2.0/25", false},
      {"::1", "::1", true},
      {"2001:db8::5", "2001:db8::/32", true},
      {"2001:db9::5", "2001:db8::/32", false},
      {"10.1.2.3", "2001:db8::/32", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoProxyCovers(c.host, c.list), c.covered) << c.host << " in '" << c.list << "'";
  }
}

TEST(RequestRoute, TheFirstProxyVariableThatIsSetWins) {
  // Holds the same eight names that the loop below clears; a variable added to one list belongs in
  // the other too.
  const velmora::testing::SavedEnvironment saved{"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY",
                                                 "all_proxy",  "ALL_PROXY",  "no_proxy",    "NO_PROXY"};
  struct Case {
    const char* scheme;
    std::vector<std::pair<const char*, const char*>> set;
    const char* proxy;
  };
  // A variable that is set but empty still ends the search: an empty https_proxy hides all_proxy,
  // and an empty no_proxy hides NO_PROXY, so the proxy stays in use.
  const Case cases[] = {
      {"https", {}, ""},
      {"https", {{"https_proxy", "http://a:1"}, {"HTTPS_PROXY", "http://b:1"}}, "http://a:1"},
      {"https", {{"HTTPS_PROXY", "http://b:1"}, {"all_proxy", "http://c:1"}}, "http://b:1"},
      {"https", {{"all_proxy", "http://c:1"}, {"ALL_PROXY", "http://d:1"}}, "http://c:1"},
      {"https", {{"ALL_PROXY", "http://d:1"}}, "http://d:1"},
      {"https", {{"http_proxy", "http://a:1"}}, ""},  // another scheme's proxy
      {"https", {{"https_proxy", ""}, {"all_proxy", "http://c:1"}}, ""},  // set empty: none
      {"http", {{"HTTP_PROXY", "http://b:1"}}, ""},  // never the upper-case form for http
      {"http", {{"HTTP_PROXY", "http://b:1"}, {"all_proxy", "http://c:1"}}, "http://c:1"},
      {"http", {{"http_proxy", "http://a:1"}}, "http://a:1"},
      {"https", {{"https_proxy", "http://a:1"}, {"no_proxy", "example.org"}}, ""},
      {"https", {{"https_proxy", "http://a:1"}, {"NO_PROXY", "example.org"}}, ""},
      {"https", {{"https_proxy", "http://a:1"}, {"no_proxy", ""}, {"NO_PROXY", "example.org"}}, "http://a:1"},
      {"https", {{"https_proxy", "http://a:1"}, {"no_proxy", "other.org"}}, "http://a:1"},
  };
  for (const Case& c : cases) {
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy",
                             "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
      // Unset rather than set to "", since the two mean different things here. Without this a case
      // would see values from the one before or from the caller's shell.
      unsetenv(name);
    }
    std::string shown;
    for (const auto& [name, value] : c.set) {
      setenv(name, value, 1);
      shown += std::string(name) + "=" + value + " ";
    }
    // The std::string makes this compare text; two plain char pointers would compare addresses.
    const UrlHost server{c.scheme, "play.example.org", c.scheme == std::string("https") ? 443 : 80};
    EXPECT_EQ(ChooseEnvironmentProxy(server), c.proxy) << c.scheme << ": " << shown;
  }
}

TEST(RequestRoute, EachProxyKindHasItsOwnNamesToLookUp) {
  const UrlHost server{"https", "play.example.org", 443};
  struct Case {
    const char* proxy;
    std::vector<std::pair<std::string, int>> names;  // empty: refused
  };
  // With socks5, socks4 and socks the server's name is looked up here as well as the proxy's;
  // socks5h and socks4a leave it to the proxy. Without a port, an https proxy gets 443 and the
  // others 1080.
  const Case cases[] = {
      {"", {{"play.example.org", 443}}},
      {"http://proxy.lan:3128", {{"proxy.lan", 3128}}},
      {"proxy.lan:3128", {{"proxy.lan", 3128}}},
      {"http://proxy.lan", {{"proxy.lan", 1080}}},
      {"https://proxy.lan", {{"proxy.lan", 443}}},
      {"socks5h://proxy.lan", {{"proxy.lan", 1080}}},
      {"socks4a://proxy.lan:9050", {{"proxy.lan", 9050}}},
      {"socks5://proxy.lan", {{"proxy.lan", 1080}, {"play.example.org", 443}}},
      {"socks4://10.0.0.1:9050", {{"10.0.0.1", 9050}, {"play.example.org", 443}}},
      {"socks://proxy.lan", {{"proxy.lan", 1080}, {"play.example.org", 443}}},
      {"http://user:secret@[::1]:3128", {{"::1", 3128}}},
      {"gopher://proxy.lan", {}},
      {"http://[not an address]", {}},
  };
  for (const Case& c : cases) {
    const std::optional<std::vector<UrlHost>> names = NamesLibcurlLooksUp(server, c.proxy);
    // A refusal is an empty optional; a present but empty list would fail here.
    if (c.names.empty()) {
      EXPECT_FALSE(names) << c.proxy;
      continue;
    }
    ASSERT_TRUE(names) << c.proxy;
    std::vector<std::pair<std::string, int>> got;
    for (const UrlHost& name : *names) got.emplace_back(name.host, name.port);
    // Order counts: the proxy comes before the server.
    EXPECT_EQ(got, c.names) << c.proxy;
  }
}

}  // namespace
}  // namespace velmora
