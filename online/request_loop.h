#pragma once
// The online match client's scheduler, called once per frame: at most one
// request in flight, replies parsed when they carry the current token, polls
// and retries on the session's own clock.

#include <cstdint>
#include <optional>

#include "online/match_reply.h"
#include "online/online_session.h"

namespace velmora {

inline constexpr const char* kRetryMessage = "Connection interrupted. Retrying...";

// Never throws. `now` is the monotonic clock in nanoseconds.
std::optional<MatchUpdate> UpdateOnlineSession(OnlineSession& session, std::int64_t now);
std::optional<MatchUpdate> UpdateOnlineSession(OnlineSession& session);

}  // namespace velmora
