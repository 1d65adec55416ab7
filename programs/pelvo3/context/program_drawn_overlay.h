#pragma once

// The chart overlay as the other parts use it: the pass they draw their
// layers in, where the own ship was drawn, how routes and lines were drawn
// in the last pass, and the function keyboard's EBLs and VRMs.

#include <vector>

#include "programs/pelvo3/context/program_chart_services.h"

struct GeoPoint;
class QImage;
namespace overlay {
struct KeyboardLines;
struct InfoLabel;
struct RouteLegSettings;
struct DisplayMeasures;
class OverlayColours;
}  // namespace overlay

namespace pelvo3 {

class DrawnOverlay : public OverlayLayers {
public:
    // Where the own ship stands as drawn; false while it has no position.
    virtual bool OwnShipAt(GeoPoint* at) const = 0;
    // The EBL and VRM keys of the function keyboard, by command code.
    virtual void KeyboardLineKey(int code) = 0;
    virtual const overlay::KeyboardLines& KeyboardLines() const = 0;
    // The labels written along lines by the last drawing of the chart layer.
    virtual const std::vector<overlay::InfoLabel>& InfoLabels() const = 0;
    // How the routes are drawn and the measures of the last pass, so an
    // edited route's legs are drawn alike.
    virtual const overlay::RouteLegSettings& LegSettings() const = 0;
    virtual const overlay::DisplayMeasures& LastMeasures() const = 0;
    virtual const QImage& SymbolSheet(const overlay::OverlayColours& colours) = 0;

protected:
    ~DrawnOverlay() override = default;
};

}  // namespace pelvo3
