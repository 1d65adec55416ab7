#pragma once

// The chart overlay's repaint rectangle. The drawing code of the main window
// and its dialogs grows it between repaints; the overlay painter repaints the
// area and clears dirtyRectValid. Main thread only, not locked.

#include <cstdint>

namespace shell::common {

extern int32_t dirtyLeft;
extern int32_t dirtyTop;
extern int32_t dirtyRight;
extern int32_t dirtyBottom;
extern bool dirtyRectValid;

// The screen size that bounds the grown rectangle (pixels of the primary
// screen, taken at start-up). Until it is set the right and bottom edges are
// not bounded.
void SetDirtyRectScreenSize(int32_t width, int32_t height);

// The first call after the painter cleared the rectangle stores the edges as
// given (they may lie off screen); later calls grow it within the screen.
void AddDirtyRect(int32_t left, int32_t top, int32_t right, int32_t bottom);

}  // namespace shell::common
