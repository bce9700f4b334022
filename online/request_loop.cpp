/*
 * Drives an online session without blocking the frame: UpdateOnlineSession first takes a finished
 * reply, then may start the next request in the same call. The session holds the state between
 * calls: the future in flight, the line last sent, the queue and the next send time. A failure of
 * either step ends in HandleFailure, which sets the retry delay.
 */
#include "online/request_loop.h"

#include <chrono>
#include <exception>
#include <future>
#include <string>

#include "online/http_transport.h"

namespace velmora {
namespace {

constexpr std::int64_t kLivePollNs = 250'000'000;
constexpr std::int64_t kPollNs = 1'000'000'000;
constexpr std::int64_t kRetryNs = 2'000'000'000;

bool IsPoll(const std::string& line) { return line.rfind("POLL ", 0) == 0; }

// An empty token is ruled out first, because find would report it in any line.
bool CarriesToken(const OnlineSession& session) {
  return !session.token.empty() && session.lastRequest.find(session.token) != std::string::npos;
}

std::optional<MatchUpdate> PickUpReply(OnlineSession& session, std::int64_t now) {
  // Moving the future out clears inFlight even if get throws, so a later update can send again.
  std::future<std::string> finished = std::move(session.inFlight);
  const std::string reply = finished.get();
  std::optional<MatchUpdate> update;
  // A reply to an earlier session's request or to a LEAVE is dropped unread.
  if (CarriesToken(session)) update = ParseMatchReply(session, reply, now);
  if (!session.requestQueue.empty())
    session.nextSendTime = now;
  else if (session.live && session.status == "playing")
    session.nextSendTime = now + kLivePollNs;
  else
    session.nextSendTime = now + kPollNs;
  return update;
}

void SendNext(OnlineSession& session, std::int64_t now) {
  if (now < session.nextSendTime) return;
  if (!session.requestQueue.empty()) {
    session.lastRequest = std::move(session.requestQueue.front());
    session.requestQueue.pop_front();
  } else if (session.page == kOnlineSessionActive && session.status != "closed") {
    session.lastRequest = "POLL " + session.token;
  } else {
    return;
  }
  session.inFlight = std::async(std::launch::async, session.post, session.lastRequest);
}

void HandleFailure(OnlineSession& session, bool carried, std::int64_t now) {
  if (carried) {
    session.message = kRetryMessage;
    // A failed poll is not queued again, since SendNext can make a new one when the queue is
    // empty.
    if (!IsPoll(session.lastRequest)) session.requestQueue.push_front(session.lastRequest);
  }
  session.nextSendTime = now + kRetryNs;
}

}  // namespace

std::optional<MatchUpdate> UpdateOnlineSession(OnlineSession& session, std::int64_t now) {
  bool carried = false;
  try {
    std::optional<MatchUpdate> update;
    if (session.inFlight.valid()) {
      if (session.inFlight.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return std::nullopt;
      // Settled before the pickup, because a throw from it goes straight to the outer catch, which
      // needs the answer.
      carried = CarriesToken(session);
      update = PickUpReply(session, now);
    }
    // A line taken from the queue whose task cannot start counts as a failed
    // request of its own: it is put back and retried like any other.
    carried = false;
    // The inner try keeps an update already parsed from being lost when the next request cannot
    // start.
    try {
      SendNext(session, now);
    } catch (const std::exception&) {
      carried = CarriesToken(session);
      HandleFailure(session, carried, now);
    }
    return update;
  } catch (const std::exception&) {
    HandleFailure(session, carried, now);
    return std::nullopt;
  }
}

std::optional<MatchUpdate> UpdateOnlineSession(OnlineSession& session) {
  return UpdateOnlineSession(session, OnlineClockNow());
}

}  // namespace velmora
