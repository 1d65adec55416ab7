#pragma once

// One drawing pass over a chart database as the view's pass runs it: the
// database's query for the scene, the S-52 presentation portraying the
// cells, the drawing object playing them into an image, the display list
// keeping what was drawn. For the tests over imported exchange sets.

#include <QImage>
#include <QPointF>
#include <QRegion>
#include <functional>
#include <string>
#include <vector>

#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/render/render_interfaces.h"

namespace chartkernel::testing {

// What a pass paints before the chart: the view's ground, not a chart colour.
constexpr QRgb kGround = 0xFFABC0B1;

struct PassSettings {
    int width = 1280;
    int height = 1024;
    int scheme = 0;
    double safetyContour = 10.0;
    double safetyDepth = 10.0;
    uint32_t textFlags = 0xFFF;
    bool applyScamin = true;  // false: every object shown, as "scale min" off
    double rotation = 0.0;
    // Viewing groups switched off (with the groups numbered under them).
    std::vector<int32_t> groupsOff;
    // The symbol metric the presentation is made with (0: none given, x1.0).
    int32_t symbolMetric = 0;
    // Whether the test reads the query's cells before the pass (Pass::cells):
    // the pass then draws them whole, where the view's pass may draw a cell
    // shown far beyond its scale from its small-scale form.
    bool readCells = true;
    // The query the pass draws, given the database's (a test may watch
    // what the drawing asks of it).
    std::function<ComPtr<IGeoDatabaseQuery>(ComPtr<IGeoDatabaseQuery>)> drawnQuery;
};

struct Pass {
    QImage image;
    ComPtr<IDisplayList> list;
    std::vector<CellDataPtr> cells;  // the cells the query chose
    TGeoProjectionInit init;
    double rotation = 0.0;
    int width = 0, height = 0;

    const DisplayItems& items() const { return list->Items(); }
    // Where a position lands in the image.
    QPointF PixelOf(const GeoPoint& p) const;
    // How many pixels of the image show a colour token of the scheme
    // (those in `besides` left out).
    int PixelsOf(Colour token, int scheme = 0, const QRegion& besides = QRegion()) const;
    // Items of a class drawn as symbols of a kind (any class with code 0).
    int Symbols(SymbolKind kind, uint16_t classCode = 0) const;
};

// `draw`: the drawing object to play with; one is made (and handed back)
// when it holds none, so passes can share it as a view's passes do.
Pass DrawDatabase(IGeoDatabase* db, GeoPoint centre, uint32_t scale, const PassSettings& settings = {},
                  ComPtr<IGeoDraw>* draw = nullptr);

// Where a symbol or sounding is drawn (its sprite, not its pick area).
QRectF MarkBox(const DisplayItem& item);
// How many placed labels cover a symbol or sounding of another position
// where it shows.
int LabelsOverMarks(const DisplayItems& items);
// How many placed labels reach out of where their cell shows (its clip
// would cut them).
int LabelsCut(const DisplayItems& items);

// The first difference between two lists' items (their fields, points,
// parts and objects), empty when there is none; positions and bounds may
// differ by the tolerance (pixels).
std::string FirstDifference(const DisplayItems& a, const DisplayItems& b, double tolerance = 0.0);

// Saves an image into the tests' picture folder for a person to look at.
void SavePicture(const QImage& image, const char* name);

}  // namespace chartkernel::testing
