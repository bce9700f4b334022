#pragma once
// The replay viewer's three screens: the dialog that names a replay before it
// is saved, the list of saved replays and the viewer that plays one back.
// They take the whole canvas. Drawing only; the rectangles are in
// replay_layout.h.

#include <raylib.h>

#include "ui/state/replay_viewer.h"

namespace velmora {

void DrawReplayScreens(const ReplayViewer& viewer, Camera2D letterbox, bool hidePathBehindShips,
                       float hoverX, float hoverY);

}  // namespace velmora
