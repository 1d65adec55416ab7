#pragma once

// The camera's line and field of view over the chart: while the on-chart
// camera control is on (and the chart is not zoomed in to the harbour
// steps), a line from the own ship to the point the camera aims at with a
// "CAM" label, and for the cameras that report their field of view the two
// edges of that field from the own ship.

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
};

// Zoom levels from this one on show no camera.
constexpr int kCameraZoomLimit = 14;
// The label is drawn large while the cursor is on the aim point, this close in x and y.
constexpr int kCameraLabelNear = 12;

void DrawCameraView(OverlayCanvas& c, const CameraViewInputs& in);

}  // namespace overlay
