#pragma once
// The two pictures the game ships in its program folder, painted at build
// time with the window library's image functions (no window needed): the
// menu logo "velmora-icon.png" and the victory scene's "victory-homecoming.png".

#include <raylib.h>

#include <string>

namespace velmora {

inline constexpr const char* kMenuLogoFile = "velmora-icon.png";
inline constexpr const char* kVictoryPictureFile = "victory-homecoming.png";
inline constexpr int kMenuLogoSize = 1024;  // square
inline constexpr int kVictoryPictureWidth = 1920;
inline constexpr int kVictoryPictureHeight = 1080;

// A ringed planet over a starfield with a small fleet heading for it; the part
// the menu shows (x 0 to 70 %, y 14 % to 81.5 %) holds the planet.
Image PaintMenuLogo();
// The player's home world at the bottom of a starry sky, a fleet in a V
// arriving home; the top, under the title, is kept dark.
Image PaintHomecoming();

// Writes both pictures into the folder; false when either could not be written.
bool WriteShippedPictures(const std::string& folder);

}  // namespace velmora
