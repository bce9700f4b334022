#pragma once
// The one-shot input wait of the next frame: the frame loop says after each
// frame how long the next input poll may sleep waiting for an event.

namespace velmora {

// 0 polls and returns at once; a positive value returns at the first input or
// window event, or after that many milliseconds.
void SetNextFrameWaitMs(int ms);

// The pending wait, which is reset to 0 so it never carries over.
int TakeNextFrameWaitMs();

}  // namespace velmora
