/*
 * Chooses the URL and proxy setting for a request from the environment, using the built-in server
 * unless local mode is on.
 */
#include "online/server_endpoint.h"

#include <cstdlib>
#include <cstring>

#include "links/link_forms.h"

namespace velmora {

const char* GetServerHost() { return kGameServerHost.data(); }

bool IsLocalServerMode() {
  const char* value = std::getenv("VELMORA_LOCAL_WORKSHOP");
  // The null test comes first: strcmp needs a real string.
  return value != nullptr && std::strcmp(value, "1") == 0;
}

ServerEndpoint MakeLoopbackEndpoint(int port) {
  ServerEndpoint endpoint;
  endpoint.url = std::string("http://") + kLocalServerHost + ":" + std::to_string(port) +
                 kServerRequestPath;
  // A proxy would look for the loopback address on its own machine.
  endpoint.useSystemProxy = false;
  return endpoint;
}

ServerEndpoint GetServerEndpoint() {
  if (IsLocalServerMode()) return MakeLoopbackEndpoint(kLocalServerPort);
  ServerEndpoint endpoint;
  endpoint.url = std::string("https://") + GetServerHost() + ":" + std::to_string(kServerPort) +
                 kServerRequestPath;
  endpoint.useSystemProxy = true;
  return endpoint;
}

}  // namespace velmora
