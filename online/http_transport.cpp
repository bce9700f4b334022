#include "online/http_transport.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "online/host_lookup.h"
#include "online/request_route.h"
#include "online/socket_traffic.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kReadChunkBytes = 4096;
// How often a running transfer looks at its limits and at cancellation.
constexpr int kCheckIntervalMs = 50;

// libcurl's global state is set up once and never torn down: a detached
// request (the hello client's goodbye) may still be running at exit.
bool InitCurlOnce() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

// Whether the requests this thread starts now are awaited at exit.
thread_local bool tAwaitedAtExit = false;

// The requests running now, for the wait at exit. Made once and never
// destroyed, so a request thread still running while the program's exit
// handlers run never touches a destroyed object.
struct OutstandingRequests {
  std::mutex lock;
  std::condition_variable changed;
  int running = 0;
  int awaited = 0;                         // of those running, the ones the exit waits for
  std::uint64_t started = 0;               // requests begun, in order
  std::atomic<std::uint64_t> cancelBelow{0};  // background requests begun before this are cancelled
};

OutstandingRequests& Outstanding() {
  static OutstandingRequests* requests = new OutstandingRequests;
  return *requests;
}

// Counts one request as running while it lives.
struct RunningRequest {
  std::uint64_t number = 0;
  bool awaited = tAwaitedAtExit;
  RunningRequest() {
    OutstandingRequests& requests = Outstanding();
    std::lock_guard<std::mutex> guard(requests.lock);
    number = requests.started++;
    ++requests.running;
    if (awaited) ++requests.awaited;
  }
  ~RunningRequest() {
    OutstandingRequests& requests = Outstanding();
    std::lock_guard<std::mutex> guard(requests.lock);
    --requests.running;
    if (awaited) --requests.awaited;
    requests.changed.notify_all();
  }
  bool IsCancelled() const { return !awaited && number < Outstanding().cancelBelow.load(); }
};

// Closes one libcurl easy handle when the call ends, on every path.
struct CloseHttpHandle {
  CURL* handle = nullptr;
  ~CloseHttpHandle() {
    if (handle != nullptr) curl_easy_cleanup(handle);
  }
};

// Frees one libcurl string list (headers, address entries) when the call
// ends; libcurl keeps no copy of these, so they outlive the transfer.
struct CloseStringList {
  curl_slist* list = nullptr;
  ~CloseStringList() {
    if (list != nullptr) curl_slist_free_all(list);
  }
};

// Removes the easy handle from its multi handle and closes the multi handle.
struct CloseMultiHandle {
  CURLM* multi = nullptr;
  CURL* easy = nullptr;
  ~CloseMultiHandle() {
    if (multi == nullptr) return;
    if (easy != nullptr) curl_multi_remove_handle(multi, easy);
    curl_multi_cleanup(multi);
  }
};

struct Transfer {
  CURL* handle = nullptr;
  TransportLimits limits;
  std::string reply;
  bool overflow = false;
  Clock::time_point start = Clock::now();
  Clock::time_point resolvedAt;  // when every name was looked up
  bool connected = false;
  Clock::time_point lastActivity;
  curl_off_t lastSent = 0;
  curl_off_t lastReceived = 0;
  std::size_t headerBytes = 0;
  std::size_t lastHeaderBytes = 0;
  std::vector<curl_socket_t> sockets;  // open now, for the kernel's byte counts
  std::uint64_t lastSocketBytes = 0;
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

// Header lines are bytes received too: a reply whose header trickles in is
// not idle. (The sockets' own counts see each byte; these are a fallback.)
size_t ReceiveHeader(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->headerBytes += size * count;
  return size * count;
}

// The transfer's sockets are opened here (never inherited by a program the
// game starts) and remembered, so that the idle limit can see every byte
// they move, not only what libcurl reports in whole lines and chunks.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  const curl_socket_t opened =
      socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (opened != CURL_SOCKET_BAD) static_cast<Transfer*>(user)->sockets.push_back(opened);
  return opened;
}

int CloseSocket(void* user, curl_socket_t closing) {
  std::vector<curl_socket_t>& sockets = static_cast<Transfer*>(user)->sockets;
  sockets.erase(std::remove(sockets.begin(), sockets.end(), closing), sockets.end());
  return close(closing);
}

std::uint64_t SocketBytes(const Transfer& transfer) {
  std::uint64_t bytes = 0;
  for (const curl_socket_t open : transfer.sockets) bytes += TcpBytesMoved(open);
  return bytes;
}

bool IsTcpConnected(const Transfer& transfer) {
  curl_off_t connectTime = 0;
  return curl_easy_getinfo(transfer.handle, CURLINFO_CONNECT_TIME_T, &connectTime) == CURLE_OK &&
         connectTime > 0;
}

// Whether a limit ran out: the whole request, the connection, or (once
// connected) a pause in which no byte moved either way. The resolution's
// limit is held before the transfer starts (HandOverAddresses).
bool LimitReached(Transfer& transfer, Clock::time_point now) {
  const TransportLimits& limits = transfer.limits;
  if (now - transfer.start > limits.overall) return true;
  if (!transfer.connected) {
    if (!IsTcpConnected(transfer)) return now - transfer.resolvedAt > limits.connect;
    transfer.connected = true;
    transfer.lastActivity = now;
  }
  curl_off_t sent = 0;
  curl_off_t received = 0;
  curl_easy_getinfo(transfer.handle, CURLINFO_SIZE_UPLOAD_T, &sent);
  curl_easy_getinfo(transfer.handle, CURLINFO_SIZE_DOWNLOAD_T, &received);
  const std::uint64_t socketBytes = SocketBytes(transfer);
  if (sent != transfer.lastSent || received != transfer.lastReceived ||
      transfer.headerBytes != transfer.lastHeaderBytes || socketBytes != transfer.lastSocketBytes) {
    transfer.lastSent = sent;
    transfer.lastReceived = received;
    transfer.lastHeaderBytes = transfer.headerBytes;
    transfer.lastSocketBytes = socketBytes;
    transfer.lastActivity = now;
    return false;
  }
  return now - transfer.lastActivity > limits.idle;
}

[[noreturn]] void Fail(const char* message) { throw std::runtime_error(message); }

bool SetTimeouts(CURL* handle, Transfer& transfer) {
  // The loop in Perform holds each phase to its own limit; libcurl's own
  // limits are only a backstop past them.
  const TransportLimits& limits = transfer.limits;
  const auto connectBudget = limits.resolve + limits.connect + limits.idle;
  return curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                          static_cast<long>(connectBudget.count())) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                          static_cast<long>(limits.overall.count()) + 1000L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &ReceiveHeader) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_OPENSOCKETDATA, &transfer) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CLOSESOCKETFUNCTION, &CloseSocket) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_CLOSESOCKETDATA, &transfer) == CURLE_OK;
}

bool SetSession(CURL* handle) {
  return curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_USERAGENT, kServerUserAgent) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
}

// The proxy is chosen here (ChooseEnvironmentProxy), never by libcurl from
// the environment, so that the names it will look up are known beforehand.
// An empty proxy string and an empty exception list: straight to the server.
bool SetProxy(CURL* handle, const std::string& proxy) {
  return curl_easy_setopt(handle, CURLOPT_PROXY, proxy.c_str()) == CURLE_OK &&
         curl_easy_setopt(handle, CURLOPT_NOPROXY, "") == CURLE_OK;
}

bool AppendEntry(CloseStringList& entries, const UrlHost& name, const std::vector<std::string>& addresses) {
  std::string entry = name.host + ":" + std::to_string(name.port) + ":";
  for (std::size_t i = 0; i < addresses.size(); ++i) entry += (i == 0 ? "" : ",") + addresses[i];
  curl_slist* longer = curl_slist_append(entries.list, entry.c_str());
  if (longer == nullptr) return false;
  entries.list = longer;
  return true;
}

// libcurl wants to look up a name itself: refused. Its resolver thread is
// joined when the request ends, however long the system's lookup takes.
int RefuseOwnLookup(void*, void*, void*) { return 1; }

std::shared_ptr<HostLookupSlot> StartLookupOrFail(const std::string& host) {
  try {
    return StartHostLookup(host);
  } catch (const std::system_error&) {
    Fail(kRequestFailed);
  }
}

// Looks up every name libcurl needs for the request, each on a thread that
// nobody joins (host_lookup.h), waiting for them no longer than the
// resolution limit or a cancellation, and hands the addresses to libcurl as
// its own cache entries, so that it never runs its own resolver.
void HandOverAddresses(CURL* handle, const std::vector<UrlHost>& names, Transfer& transfer,
                       const RunningRequest& request, CloseStringList& entries) {
  struct PendingLookup {
    const UrlHost* name;
    std::shared_ptr<HostLookupSlot> slot;
  };
  std::vector<PendingLookup> lookups;
  bool everyNameHandedOver = true;
  for (const UrlHost& name : names) {
    const int family = AddressLiteralFamily(name.host);
    if (family == AF_INET6) {
      // An entry cannot hold an IPv6 host; libcurl reads such an address
      // in place, without a lookup.
      everyNameHandedOver = false;
    } else if (family == AF_INET) {
      if (!AppendEntry(entries, name, {name.host})) Fail(kRequestFailed);
    } else {
      lookups.push_back({&name, StartLookupOrFail(name.host)});
    }
  }
  const Clock::time_point deadline = transfer.start + transfer.limits.resolve;
  for (const PendingLookup& lookup : lookups) {
    const std::vector<std::string> addresses =
        AwaitHostLookup(*lookup.slot, deadline, [&request] { return request.IsCancelled(); });
    if (addresses.empty() || !AppendEntry(entries, *lookup.name, addresses)) Fail(kRequestFailed);
  }
  transfer.resolvedAt = Clock::now();
  if (curl_easy_setopt(handle, CURLOPT_RESOLVE, entries.list) != CURLE_OK ||
      (everyNameHandedOver &&
       curl_easy_setopt(handle, CURLOPT_RESOLVER_START_FUNCTION, &RefuseOwnLookup) != CURLE_OK)) {
    Fail(kRequestFailed);
  }
}

// Chooses the proxy and resolves every name the request needs.
void PrepareRoute(CURL* handle, const ServerEndpoint& endpoint, Transfer& transfer,
                  const RunningRequest& request, CloseStringList& entries) {
  const std::optional<UrlHost> server = ReadUrlHost(endpoint.url);
  if (!server) Fail(kConnectionFailed);
  const std::string proxy = endpoint.useSystemProxy ? ChooseEnvironmentProxy(*server) : "";
  const std::optional<std::vector<UrlHost>> names = NamesLibcurlLooksUp(*server, proxy);
  if (!names || !SetProxy(handle, proxy)) Fail(kRequestFailed);
  HandOverAddresses(handle, *names, transfer, request, entries);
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
  // A refused URL leaves no connection to speak of; a connection that could
  // not be made, resolved or used is a request that failed.
  if (result == CURLE_URL_MALFORMAT) Fail(kConnectionFailed);
  Fail(kRequestFailed);
}

// Runs the transfer, looking at the limits and at cancellation between
// turns of libcurl's loop. A limit or a cancellation ends it as a time-out.
CURLcode Perform(CURL* handle, Transfer& transfer, const RunningRequest& request) {
  CloseMultiHandle multi{curl_multi_init()};
  if (multi.multi == nullptr || curl_multi_add_handle(multi.multi, handle) != CURLM_OK) {
    return CURLE_FAILED_INIT;
  }
  multi.easy = handle;
  for (;;) {
    int running = 0;
    if (curl_multi_perform(multi.multi, &running) != CURLM_OK) return CURLE_FAILED_INIT;
    if (running == 0) break;
    if (request.IsCancelled() || LimitReached(transfer, Clock::now())) return CURLE_OPERATION_TIMEDOUT;
    if (curl_multi_poll(multi.multi, nullptr, 0, kCheckIntervalMs, nullptr) != CURLM_OK) {
      return CURLE_FAILED_INIT;
    }
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.multi, &left)) {
    if (message->msg == CURLMSG_DONE) return message->data.result;
  }
  return CURLE_FAILED_INIT;
}

}  // namespace

AwaitedAtExit::AwaitedAtExit(bool awaited) : previous(tAwaitedAtExit) { tAwaitedAtExit = awaited; }

AwaitedAtExit::~AwaitedAtExit() { tAwaitedAtExit = previous; }

bool FinishOutstandingRequests(std::chrono::milliseconds grace, std::chrono::milliseconds cancelWait) {
  OutstandingRequests& requests = Outstanding();
  std::unique_lock<std::mutex> guard(requests.lock);
  if (requests.changed.wait_for(guard, grace, [&requests] { return requests.running == 0; })) {
    return true;
  }
  requests.cancelBelow.store(requests.started);
  requests.changed.wait_for(guard, cancelWait,
                            [&requests] { return requests.running == requests.awaited; });
  // No limit of its own: every transfer ends by the resolve, connect, idle
  // and overall limits that Perform holds it to.
  requests.changed.wait(guard, [&requests] { return requests.awaited == 0; });
  return requests.running == 0;
}

std::string PostServerRequest(const std::string& line) {
  return PostServerRequestTo(GetServerEndpoint(), line);
}

std::string PostServerRequestTo(const ServerEndpoint& endpoint, const std::string& line) {
  const RunningRequest request;
  if (!InitCurlOnce()) Fail(kNetworkInitFailed);
  Transfer transfer;
  transfer.limits = endpoint.limits;
  CloseHttpHandle session{curl_easy_init()};
  if (session.handle == nullptr) Fail(kNetworkInitFailed);
  transfer.handle = session.handle;
  if (!SetSession(session.handle) || !SetTimeouts(session.handle, transfer))
    Fail(kNetworkInitFailed);
  if (curl_easy_setopt(session.handle, CURLOPT_URL, endpoint.url.c_str()) != CURLE_OK)
    Fail(kConnectionFailed);
  CloseStringList headers{MakeHeaders()};
  if (headers.list == nullptr || !SetRequest(session.handle, endpoint, line, headers.list, transfer))
    Fail(kRequestFailed);
  CloseStringList addresses;
  PrepareRoute(session.handle, endpoint, transfer, request, addresses);

  const CURLcode result = Perform(session.handle, transfer, request);
  long status = 0;
  if (curl_easy_getinfo(session.handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
  if (result != CURLE_OK) FailTransfer(result, status, transfer);
  if (status != 200) Fail(kServerUnavailable);
  return std::move(transfer.reply);
}

}  // namespace velmora
