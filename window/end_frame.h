#pragma once
// The end of every frame. The window library is built with its own frame
// control off, so after raylib's EndDrawing the game calls EndFrame, which
// presents the frame, keeps the frame-rate cap, sleeps for the wait set with
// SetNextFrameWaitMs (waking at the first input or window event) and then
// polls input.

namespace velmora {

// Frames a second at most; raylib's SetTargetFPS does not reach this build's
// frame control. 60 unless changed; 0 or less removes the cap.
void SetFrameRateCap(int framesPerSecond);

void EndFrame();

}  // namespace velmora
