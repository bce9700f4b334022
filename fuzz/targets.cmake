# velmora_fuzz_target(<name> DEPS <libraries>) for each reader.

# Match core: board and impact texts, and the field scanner under them.
velmora_fuzz_target(state_text DEPS velmora_core)
velmora_fuzz_target(impact_text DEPS velmora_core)
velmora_fuzz_target(text_fields DEPS velmora_core)
# The rules stepping what those readers accept.
velmora_fuzz_target(state_step DEPS velmora_core)

# Maps: map codes, map links, and the checker's expansion.
velmora_fuzz_target(map_code DEPS velmora_mapcodes)
velmora_fuzz_target(map_link DEPS velmora_maps)
add_library(velmora_fuzz_mapcheck STATIC ${PROJECT_SOURCE_DIR}/tools/mapcheck/expand_map_code.cpp)
target_link_libraries(velmora_fuzz_mapcheck PUBLIC velmora_mapcodes)
velmora_fuzz_target(mapcheck DEPS velmora_fuzz_mapcheck)

# Links: the friend-link reader.
velmora_fuzz_target(friend_link DEPS velmora_links)
# Application shell (no window code): launch arguments and hand-over texts,
# and the receiver's socket messages.
velmora_fuzz_target(link_request DEPS velmora_shell)
velmora_fuzz_target(handover DEPS velmora_shell)

# Storage: pilot key, pending scores, saved maps, replay files.
velmora_fuzz_target(pilot_key DEPS velmora_storage)
velmora_fuzz_target(pending_score DEPS velmora_storage)
velmora_fuzz_target(saved_map DEPS velmora_storage)
velmora_fuzz_target(replay_file DEPS velmora_storage)
velmora_fuzz_target(replay_seek DEPS velmora_storage)

# Online: the match reply parser.
velmora_fuzz_target(match_reply DEPS velmora_online)
# Online: the hello, leaderboard and friends replies.
velmora_fuzz_target(hello_reply DEPS velmora_online)
velmora_fuzz_target(board_reply DEPS velmora_online)
velmora_fuzz_target(friends_reply DEPS velmora_online)
# The running game: server replies adopted onto a shown match, then one frame's layout.
velmora_fuzz_target(match_update DEPS velmora_game)
