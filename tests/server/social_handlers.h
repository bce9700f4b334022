#pragma once
// The test game server's hello, friends and leaderboard requests: HELLO,
// BYE, SOCIAL, SCORE and BOARD, with pilots, friends, map mail and the
// campaign boards kept in memory by pilot key.

#include "tests/server/game_server.h"

namespace velmora::testserver {

// The version the server announces in its VERSION replies.
inline constexpr const char* kTestServerVersion = "0.28.8";

void RegisterSocialHandlers(GameServer& server);

}  // namespace velmora::testserver
