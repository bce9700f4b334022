#pragma once
// Keyboard text of the frame for the two entries the frame loop feeds itself:
// the six-digit room code and the replay name.

#include <string>
#include <vector>

#include "online/online_session.h"

namespace velmora {

struct ReplayViewer;

// What the keyboard gave this frame.
struct TypedKeys {
  std::vector<int> characters;  // code points, in order
  bool backspace = false;       // pressed this frame
  bool backspaceRepeat = false; // held and repeating
  bool enter = false;           // Enter or keypad Enter pressed
};

inline constexpr std::size_t kRoomCodeLength = 6;
inline constexpr std::size_t kReplayNameMaxBytes = 64;

// Digits up to six, Backspace removes the last one; Enter with six digits
// asks to join that room.
void ApplyRoomCodeKeys(OnlineSession& online, const TypedKeys& keys,
                       const std::string& pilotName);

// Printable characters are appended while the name stays within 64 bytes;
// the first one replaces the proposed name. Backspace removes whole UTF-8
// characters. The caller saves on Enter.
void ApplyReplayNameKeys(ReplayViewer& viewer, const TypedKeys& keys);

// The UTF-8 bytes of one code point (none for a value outside Unicode).
std::string EncodeUtf8(int codepoint);

}  // namespace velmora
