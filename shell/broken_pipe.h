#pragma once

namespace velmora {

// Ignores SIGPIPE for the whole program: a closed standard output or a peer
// that left must show up as a failed write, not end the game.
void IgnoreBrokenPipeSignal();

}  // namespace velmora
