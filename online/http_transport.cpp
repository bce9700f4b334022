#include "online/http_transport.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>

namespace velmora {
namespace {

constexpr long kResolveTimeoutMs = 4000;
constexpr long kConnectTimeoutMs = 4000;
constexpr long kSendReceiveTimeoutS = 5;
constexpr long kReadChunkBytes = 4096;

// libcurl's global state is set up once and never torn down: a detached
// request (the hello client's goodbye) may still be running at exit.
bool InitCurlOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Closes one libcurl easy handle when the call ends, on every path.
struct CloseHttpHandle {
  CURL* handle = nullptr;
  ~CloseHttpHandle() {
    if (handle != nullptr) curl_easy_cleanup(handle);
  }
};

struct CloseHeaderList {
  curl_slist* list = nullptr;
  ~CloseHeaderList() {
    if (list != nullptr) curl_slist_free_all(list);
  }
};

struct Transfer {
  CURL* handle = nullptr;
  std::string reply;
  bool overflow = false;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  bool resolved = false;
  bool connected = false;
  std::chrono::steady_clock::time_point lastActivity;
  curl_off_t lastSent = 0;
  curl_off_t lastReceived = 0;
};

size_t ReceiveBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  long status = 0;
  curl_easy_getinfo(transfer->handle, CURLINFO_RESPONSE_CODE, &status);
  if (status != 200) {
    // The body of a refused status is never read.
    return 0;
  }
  if (transfer->reply.size() + bytes > kMaxReplyBytes) {
    transfer->overflow = true;
    return 0;
  }
  transfer->reply.append(data, bytes);
  return bytes;
}

// A socket is only opened once the host name is resolved, which marks the
// end of the resolution phase for its own time-out.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  static_cast<Transfer*>(user)->resolved = true;
  return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Marks the connection as made; from here on the send and receive
// time-outs count.
int MarkConnected(void* user, char*, char*, int, int) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->connected = true;
  transfer->lastActivity = std::chrono::steady_clock::now();
  return CURL_PREREQFUNC_OK;
}

// Resolution must end within its own limit; once connected, the transfer
// fails when no byte has moved either way for the send/receive limit.
int CheckProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto* transfer = static_cast<Transfer*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (!transfer->resolved)
    return now - transfer->start > std::chrono::milliseconds(kResolveTimeoutMs) ? 1 : 0;
  if (!transfer->connected) return 0;
  if (received != transfer->lastReceived || sent != transfer->lastSent) {
    transfer->lastReceived = received;
    transfer->lastSent = sent;
    transfer->lastActivity = now;
    return 0;
  }
  return now - transfer->lastActivity > std::chrono::seconds(kSendReceiveTimeoutS) ? 1 : 0;
}

[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

bool SetTimeouts(CURL* handle, Transfer& transfer) {
  // libcurl's connect limit spans resolution and connection (and the TLS
  // handshake), so it gets both shares; the progress check holds the
  // resolution to its own share and the transfer to the idle limit.
  return curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                          kResolveTimeoutMs + kConnectTimeoutMs) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckProgress) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PREREQFUNCTION, &MarkConnected) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PREREQDATA, &transfer) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &transfer) == CURLE_OK;
}

bool SetSession(CURL* handle, const ServerEndpoint& endpoint) {
  bool ok = curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_USERAGENT, kServerUserAgent) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  // An empty proxy string turns off every proxy, including the environment's;
  // otherwise libcurl takes the system's settings from the environment.
  if (ok && !endpoint.useSystemProxy) ok = curl_easy_setopt(handle, CURLOPT_PROXY, "") == CURLE_OK;
  return ok;
}

bool SetRequest(CURL* handle, const ServerEndpoint& endpoint, const std::string& line,
                curl_slist* headers, Transfer& transfer) {
  bool ok = curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_POST, 1L) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, line.data()) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(line.size())) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, kReadChunkBytes) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE,
                             static_cast<curl_off_t>(kMaxReplyBytes)) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &ReceiveBody) == CURLE_OK &&
            curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (ok && !endpoint.extraTrustFile.empty())
    ok = curl_easy_setopt(handle, CURLOPT_CAINFO, endpoint.extraTrustFile.c_str()) == CURLE_OK;
  return ok;
}

curl_slist* MakeHeaders() {
  // libcurl would add "Accept: */*" and, for longer bodies, an
  // "Expect: 100-continue" round trip; the request sends neither.
  curl_slist* list = curl_slist_append(nullptr, "Content-Type: text/plain");
  if (list == nullptr) return nullptr;
  for (const char* header : {"Accept:", "Expect:"}) {
    curl_slist* next = curl_slist_append(list, header);
    if (next == nullptr) {
      curl_slist_free_all(list);
      return nullptr;
    }
    list = next;
  }
  return list;
}

[[noreturn]] void FailTransfer(CURLcode result, long status, const Transfer& transfer) {
  if (status != 0 && status != 200) Fail(kServerUnavailable);
  if (transfer.overflow) Fail(kInvalidResponse);
  // The status line arrived: whatever broke, broke while reading the body.
  if (status == 200) Fail(kInvalidResponse);
  switch (result) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
      Fail(kConnectionFailed);
    default:
      Fail(kRequestFailed);
  }
}

}  // namespace

std::string PostServerRequest(const std::string& line) {
  return PostServerRequestTo(GetServerEndpoint(), line);
}

std::string PostServerRequestTo(const ServerEndpoint& endpoint, const std::string& line) {
  if (!InitCurlOnce()) Fail(kNetworkInitFailed);
  Transfer transfer;
  CloseHttpHandle session{curl_easy_init()};
  if (session.handle == nullptr) Fail(kNetworkInitFailed);
  transfer.handle = session.handle;
  if (!SetSession(session.handle, endpoint) || !SetTimeouts(session.handle, transfer))
    Fail(kNetworkInitFailed);
  if (curl_easy_setopt(session.handle, CURLOPT_URL, endpoint.url.c_str()) != CURLE_OK)
    Fail(kConnectionFailed);
  CloseHeaderList headers{MakeHeaders()};
  if (headers.list == nullptr || !SetRequest(session.handle, endpoint, line, headers.list, transfer))
    Fail(kRequestFailed);

  const CURLcode result = curl_easy_perform(session.handle);
  long status = 0;
  if (curl_easy_getinfo(session.handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
  if (result != CURLE_OK) FailTransfer(result, status, transfer);
  if (status != 200) Fail(kServerUnavailable);
  return std::move(transfer.reply);
}

}  // namespace velmora
