#include "online/http_transport.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stdexcept>
#include <vector>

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

struct CloseHeaderList {
  curl_slist* list = nullptr;
  ~CloseHeaderList() {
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
  bool resolved = false;
  Clock::time_point resolvedAt;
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

// A socket is only opened once the host name is resolved, which ends the
// resolution phase and starts the connection's own limit. The sockets are
// remembered, so that the idle limit can see every byte they move, not only
// what libcurl reports in whole lines and chunks.
curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  auto* transfer = static_cast<Transfer*>(user);
  if (!transfer->resolved) {
    transfer->resolved = true;
    transfer->resolvedAt = Clock::now();
  }
  const curl_socket_t opened =
      socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (opened != CURL_SOCKET_BAD) transfer->sockets.push_back(opened);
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

// Whether a limit ran out: the whole request, the resolution, the
// connection, or (once connected) a pause in which no byte moved either way.
bool LimitReached(Transfer& transfer, Clock::time_point now) {
  const TransportLimits& limits = transfer.limits;
  if (now - transfer.start > limits.overall) return true;
  if (!transfer.resolved) return now - transfer.start > limits.resolve;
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
  if (!SetSession(session.handle, endpoint) || !SetTimeouts(session.handle, transfer))
    Fail(kNetworkInitFailed);
  if (curl_easy_setopt(session.handle, CURLOPT_URL, endpoint.url.c_str()) != CURLE_OK)
    Fail(kConnectionFailed);
  CloseHeaderList headers{MakeHeaders()};
  if (headers.list == nullptr || !SetRequest(session.handle, endpoint, line, headers.list, transfer))
    Fail(kRequestFailed);

  const CURLcode result = Perform(session.handle, transfer, request);
  long status = 0;
  if (curl_easy_getinfo(session.handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK) status = 0;
  if (result != CURLE_OK) FailTransfer(result, status, transfer);
  if (status != 200) Fail(kServerUnavailable);
  return std::move(transfer.reply);
}

}  // namespace velmora
