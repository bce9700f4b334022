#pragma once
// The dialog that offers a newer version of the game: drawn over every
// screen while the UI state holds a version text.

#include <raylib.h>

#include <string>

namespace velmora {

inline constexpr Rectangle kUpdateDialogPanel{235, 157, 490, 225};
inline constexpr Rectangle kUpdateDownloadButton{280, 305, 192, 48};
inline constexpr Rectangle kUpdateLaterButton{488, 305, 192, 48};

// "Version <version> is ready to download."
std::string FormatUpdateLine(const std::string& version);

void DrawUpdateDialog(const std::string& version, Vector2 hover);

}  // namespace velmora
