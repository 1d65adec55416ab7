#include "overlay/camera_view.h"

#include <QGuiApplication>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <cstdlib>

#include "overlay/bearing_lines.h"
#include "overlay/draw_primitives.h"

namespace overlay {

namespace {

double CameraScreenAngle(double a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    return a;
}

}  // namespace

void DrawCameraView(OverlayCanvas& c, const CameraViewInputs& in) {
    if (!in.on || c.measures.zoomLevel >= kCameraZoomLimit) return;
    const QColor ninfo = c.colours.Of(Token::NINFO);
    const QColor window = QGuiApplication::palette().color(QPalette::Base);  // the window colour
    // Without the console steering it (or for kind 7) the mariner aims the
    // camera at a point on the chart: the line to it and its label.
    int textLeft = in.aim.x() + kCameraTextLeft;
    if (!in.commandEntry || in.kind == 7) {
        const QPoint aim = in.aim;
        DrawStyledLine(c.p, ninfo, kDashDot, aim.x(), aim.y(), in.ownScreen.x(), in.ownScreen.y(), 2);
        const QString text = QStringLiteral("CAM");
        const bool near = std::abs(aim.x() - in.cursor.x()) <= kCameraLabelNear &&
                          std::abs(aim.y() - in.cursor.y()) <= kCameraLabelNear;
        const int left = near ? aim.x() - 20 : aim.x() - 13;
        const int width = near ? DrawTextBox(c.p, left, aim.y() - 12, window, text, ninfo, true, c.measures.textScale)
                               : DrawSmallTextBox(c.p, left, aim.y() - 7, window, text, ninfo);
        c.dirty.Add(aim.x() - 20, aim.y() - 16, aim.x() + width + 13, aim.y() + 30);
        // The target's texts stand clear of the label, large or small.
        textLeft = std::max(textLeft, left + width + kCameraTextGap);
    }
    // The followed target's name and call sign, in the small label style.
    int line = 0;
    for (const QString* text : {&in.text1, &in.text2}) {
        if (text->isEmpty()) continue;
        const int y = in.aim.y() - 7 + line * kCameraTextLine;
        const int width = DrawSmallTextBox(c.p, textLeft, y, window, *text, ninfo);
        c.dirty.Add(textLeft - 2, y - 2, textLeft + width + 4, y + kCameraTextLine + 2);
        ++line;
    }
    if (in.kind == 3 || in.kind == 7) {
        for (const double edge : {in.fieldOfView / 2.0, -in.fieldOfView / 2.0}) {
            const double a = CameraScreenAngle(in.bearing + edge - c.measures.chartRotation);
            const QPoint end = LineEnd(in.ownScreen, a, 1600);
            DrawStyledLine(c.p, ninfo, kDashDotDot, end.x(), end.y(), in.ownScreen.x(), in.ownScreen.y(), 2);
            c.dirty.AddAround(end.x(), end.y(), 2);
        }
    }
}

}  // namespace overlay
