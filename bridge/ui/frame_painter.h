#pragma once

// Paints the window look's frame: raised 3D edges, the caption bar in the
// palette's caption colours with a bold caption (ellipsis when too long),
// the icon and the close, maximise and minimise buttons, and records the
// hit rectangles in the FrameLook. Draws nothing while the look is off.

#include <QIcon>
#include <QPainter>
#include <QString>

#include "bridge/frame_look.h"

namespace bridge::ui {

// False (nothing drawn) while the look is off or the window is minimised.
bool PaintFrame(QPainter& p, FrameLook& look, QSize window, const QString& caption, bool maximised = false,
                bool minimised = false, const QIcon& icon = {});

}  // namespace bridge::ui
