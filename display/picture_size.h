#pragma once

// The size of the picture window: about 500 pixels of picture high and as
// wide as the picture's aspect needs, enlarged by 1.2 or reduced by 5/6 a
// step within its limits.

namespace display {

struct PictureWindowSize {
    int width = 0;
    int height = 0;
};

// A picture without height (nothing loaded) is shown square.
PictureWindowSize PictureSizeFor(int pictureWidth, int pictureHeight);
// "+": nothing above a window height of 900.
PictureWindowSize PictureZoomIn(PictureWindowSize window, int imageWidth, int imageHeight);
// "-": nothing below a window height of 200.
PictureWindowSize PictureZoomOut(PictureWindowSize window, int imageWidth, int imageHeight);

}  // namespace display
