#pragma once

// The harbour cell drawn as the tests of the kernel's own objects draw it:
// an 800 x 600 scene at 1:30 000 about the harbour's middle on a black
// ground, the query drawn by the S-52 presentation's catalogue into the
// canvas's display list and played by a drawing object, as the view's
// pass does.

#include <QImage>
#include <QPointF>
#include <optional>

#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel::testing {

constexpr int kHarbourWidth = 800;
constexpr int kHarbourHeight = 600;

// The harbour's projection: 1:30 000 about 58 54.6 N, 010 40.1 E.
TGeoProjectionInit HarbourInit();

// Where a position lands in a harbour picture.
QPointF HarbourPixelOf(double lon, double lat);

struct HarbourPassSettings {
    int32_t scheme = 0;
    // The symbol metric the presentation is made with (0: none given, x1.0).
    int32_t symbolMetric = 0;
    // The text flags; left out of the display parameters when not given.
    std::optional<int32_t> textFlags;
    // Told of the drawing stages while the pass plays.
    IGeoDrawEvents* sink = nullptr;
    // False: the drawing object is left unfinished, keeping its record.
    bool finish = true;
};

struct HarbourPass {
    QImage image;
    ComPtr<IDisplayList> list;
    ComPtr<IGeoDraw> draw;
    const DisplayItems& items() const { return list->Items(); }
};

// `draw`: the drawing object to play with; one is made (and handed back)
// when it holds none, so passes can share it as a view's passes do.
HarbourPass DrawHarbourQuery(IPresentationLibrary* library, IGeoDatabaseQuery* query,
                             const HarbourPassSettings& settings = {}, ComPtr<IGeoDraw>* draw = nullptr);

}  // namespace chartkernel::testing
