/*
 * Applies one frame's typed keys to the room code or the replay name. Both entries take the
 * characters first and Backspace after them; the room code then looks at Enter. Names are stored
 * as UTF-8, so they are limited in bytes but deleted by whole characters.
 */
#include "game/text_entry.h"

#include "ui/state/replay_viewer.h"

namespace velmora {

void ApplyRoomCodeKeys(OnlineSession& online, const TypedKeys& keys,
                       const std::string& pilotName) {
  for (int c : keys.characters) {
    if (c >= '0' && c <= '9' && online.codeEntry.size() < kRoomCodeLength) {
      online.codeEntry.push_back(static_cast<char>(c));
    }
  }
  if (keys.backspace && !online.codeEntry.empty()) online.codeEntry.pop_back();
  // Checked last, so a sixth digit and Enter in one frame join, while Backspace and Enter leave
  // five digits and do not.
  if (keys.enter && online.codeEntry.size() == kRoomCodeLength) {
    StartOnlineSession(online, "JOIN", online.codeEntry, pilotName);
  }
}

std::string EncodeUtf8(int c) {
  std::string bytes;
  if (c < 0 || c > 0x10FFFF) return bytes;
  if (c < 0x80) {
    bytes += static_cast<char>(c);
  } else if (c < 0x800) {
    // For 0xE9 the top bits give 0xC0 | 3 = 0xC3 and the low six 0x80 | 0x29 = 0xA9.
    bytes += static_cast<char>(0xC0 | (c >> 6));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    bytes += static_cast<char>(0xE0 | (c >> 12));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    bytes += static_cast<char>(0xF0 | (c >> 18));
    bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (c & 0x3F));
  }
  return bytes;
}

namespace {

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

void RemoveLastCharacter(std::string& name) {
  // The name must not be empty, or size() - 1 wraps around. From the last byte the index walks
  // back over continuation bytes to the lead byte: for H, C3, A9 it goes from 2 to 1 and leaves H.
  std::size_t index = name.size() - 1;
  while (index > 0 && IsContinuationByte(name[index])) --index;
  name.resize(index);
}

}  // namespace

void ApplyReplayNameKeys(ReplayViewer& viewer, const TypedKeys& keys) {
  for (int c : keys.characters) {
    if (c < 32 || c == 127) continue;
    const std::string bytes = EncodeUtf8(c);
    if (viewer.replaceNameOnFirstKey) viewer.nameInput.clear();
    viewer.replaceNameOnFirstKey = false;
    // A character is added whole or not at all, so the limit never cuts a UTF-8 sequence.
    if (viewer.nameInput.size() + bytes.size() <= kReplayNameMaxBytes) viewer.nameInput += bytes;
  }
  if ((keys.backspace || keys.backspaceRepeat) && !viewer.nameInput.empty()) {
    // Still set only if no printable character came this frame, so the proposal is untouched and
    // goes as a whole.
    if (viewer.replaceNameOnFirstKey) {
      viewer.nameInput.clear();
    } else {
      RemoveLastCharacter(viewer.nameInput);
    }
    viewer.replaceNameOnFirstKey = false;
  }
}

}  // namespace velmora
