#pragma once
// The names of the rival difficulties as the screens show them.

namespace velmora {

// 0 Easy, 1 Medium, 2 Hard, 3 Very Hard; a value outside (a board from the
// server) takes the name of the nearest end instead of reading past the table.
inline const char* GetDifficultyName(int difficulty) {
  static constexpr const char* kNames[4] = {"Easy", "Medium", "Hard", "Very Hard"};
  if (difficulty < 0) difficulty = 0;
  if (difficulty > 3) difficulty = 3;
  return kNames[difficulty];
}

}  // namespace velmora
