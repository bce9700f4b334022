#pragma once
// The fixed interface colours that every screen paints with.

#include <raylib.h>

namespace velmora {

struct UiPalette {
  Color background{8, 16, 29, 255};  // canvas clear colour; text on accent fills
  Color panel{16, 30, 47, 255};      // button and panel fills
  Color border{47, 72, 91, 255};     // outlines; the fill of a hovered button
  Color text{231, 244, 248, 255};    // normal text; outline of a selected button
  Color dim{162, 184, 199, 255};     // secondary text; text of a disabled button
  Color accent{95, 224, 210, 255};   // selected buttons, highlights, the local player
  Color warn{255, 155, 115, 255};    // warnings and error lines
  Color neutral{157, 175, 205, 255}; // neutral planets, stars
};

// The top of the starfield band, fading down to the background colour.
inline constexpr Color kStarfieldTopColour{13, 27, 45, 255};
// The fill of a checked toggle.
inline constexpr Color kToggleCheckedColour{90, 215, 131, 255};

}  // namespace velmora
