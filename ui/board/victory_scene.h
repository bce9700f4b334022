#pragma once
// The scene that fills the canvas when the local player has won: the picture
// (or a blue gradient without it) settling into its framing, eight fireworks,
// three ships flying past in a V, and the title. A pure function of the
// scene's timer, which stops at 5 s. Canvas units.

#include <raylib.h>

#include <array>

namespace velmora {

inline constexpr Color kVictoryAmber{255, 202, 105, 255};
inline constexpr Color kVictoryCream{255, 242, 198, 255};
inline constexpr Color kVictoryTeal{92, 235, 218, 255};
inline constexpr Color kVictoryCoral{255, 149, 133, 255};
// The backdrop without a picture, top to bottom.
inline constexpr Color kVictoryGradientTop{8, 18, 40, 255};
inline constexpr Color kVictoryGradientBottom{24, 78, 95, 255};
inline constexpr const char* kVictoryTitle = "VICTORY!";

struct FireworkShell {
  float x = 0;
  float y = 0;
  float start = 0;  // seconds of the scene's timer
  float radius = 0;
  Color colour{};
};

inline constexpr std::array<FireworkShell, 8> kFireworkShells{{
    {202, 118, 0.45f, 75, kVictoryAmber},
    {758, 135, 0.88f, 84, kVictoryTeal},
    {286, 204, 1.50f, 48, kVictoryCoral},
    {864, 78, 1.94f, 58, kVictoryAmber},
    {112, 74, 2.55f, 64, kVictoryTeal},
    {701, 166, 2.97f, 71, kVictoryCoral},
    {228, 130, 3.53f, 92, kVictoryAmber},
    {788, 105, 3.61f, 94, kVictoryAmber},
}};

// The part of the picture shown: it covers the canvas, cropped equally on
// both sides, and settles from 5.5 % closer to its final framing over 5 s.
struct VictoryBackdrop {
  float scale = 0;
  Rectangle source{};
};
VictoryBackdrop GetVictoryBackdrop(int textureWidth, int textureHeight, float time);

struct VictoryTitle {
  float fontSize = 0;
  float spacing = 0;
  Vector2 position{};
};
VictoryTitle GetVictoryTitle(float time);

void DrawFirework(const FireworkShell& shell, float time);
// The texture is empty (id 0) when the picture could not be loaded.
void DrawVictoryScene(Texture2D victory, float time);

}  // namespace velmora
