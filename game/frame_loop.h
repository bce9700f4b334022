#pragma once
// One frame of the game: the clients are polled, forwarded links taken,
// online updates adopted, the keyboard read, the match, the replay and the
// victory scene advanced by the frame's time, pointer input dispatched, and
// the frame drawn and presented.

#include <cstdint>
#include <string>

#include "game/game_objects.h"

namespace velmora {

// The steady clock in whole milliseconds.
std::int64_t SteadyNowMs();

// A file next to the program, such as the pictures the game ships.
std::string ProgramFilePath(const std::string& name);

// When the session asks for it, the board view is fitted anew and the board
// gestures end.
void ApplyBoardViewReset(GameSession& session, UiState& ui);

void RunFrame(GameObjects& game);

}  // namespace velmora
