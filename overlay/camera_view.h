#pragma once

// The camera's line and field of view over the chart: while the on-chart
// camera control is on (and the chart is not zoomed in to the harbour
// steps), a line from the own ship to the point the camera aims at with a
// "CAM" label, the name of the target it follows beside the aim point, and
// for the cameras that report their field of view the two edges of that
// field from the own ship.

#include <QPoint>

#include "overlay/overlay_canvas.h"

namespace overlay {

struct CameraViewInputs {
    bool on = false;            // the camera control switch
    bool commandEntry = false;  // the console library steers the camera itself
    int kind = 0;               // camera kind: 3 and 7 show their field of view
    QPoint aim;                 // where the camera aims (screen)
    QPoint ownScreen;
    QPoint cursor;
    float bearing = 0;      // the camera's true bearing, degrees
    float fieldOfView = 0;  // horizontal, degrees
    // The target the camera follows: its name and, for an AIS ship, its call
    // sign, written beside the aim point; empty: nothing written.
    QString text1, text2;
};

// Zoom levels from this one on show no camera.
constexpr int kCameraZoomLimit = 14;
// The label is drawn large while the cursor is on the aim point, this close in x and y.
constexpr int kCameraLabelNear = 12;
// The target's texts start this far right of the aim point, and this far
// right of the "CAM" label, one small line above the other.
constexpr int kCameraTextLeft = 22, kCameraTextGap = 6, kCameraTextLine = 14;

void DrawCameraView(OverlayCanvas& c, const CameraViewInputs& in);

}  // namespace overlay
