#pragma once

// The chart display's services: what the chart shows and where, its layers, pictures and camera.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct GeoPoint;
class QWidget;
namespace chartkernel {
struct GUID;
}
namespace chart::view {
struct TMapLegendData;
}
namespace overlay {
class OverlayPass;
}

namespace pelvo3 {

// The chart information window over chart objects.
class ChartInformation {
public:
    // Shows the piracy incidents among `objects`; false when none.
    virtual bool ShowPiracyAt(const std::vector<chartkernel::GUID>& objects) = 0;

protected:
    virtual ~ChartInformation() = default;
};

// What the main chart shows at a point, as the chart windows ask it.
class ChartQueries {
public:
    // The chart information of what lies at `point`; false when nothing.
    virtual bool PickAtPosition(const GeoPoint& point) = 0;
    // The legend's rows read afresh (its window need not be open).
    virtual const std::vector<chart::view::TMapLegendData>& CurrentLegendRows() = 0;

protected:
    virtual ~ChartQueries() = default;
};

// The overlay pass, where a part enters the layer it draws over the chart.
class OverlayLayers {
public:
    virtual overlay::OverlayPass& Pass() = 0;

protected:
    virtual ~OverlayLayers() = default;
};

// The chart's zoom steps, as the radar reports the range it works on.
class RadarRangeZoom {
public:
    // The radar orientations zoom the chart to `rangeNm` (nautical miles).
    virtual void SetRadarRange(double rangeNm) = 0;

protected:
    virtual ~RadarRangeZoom() = default;
};

// The picture window: a user object's linked picture or a screenshot.
class PictureWindow {
public:
    // `removeLink` empty: the picture cannot be unlinked from the window.
    virtual bool ShowLinkedPicture(const std::filesystem::path& file, std::function<void()> removeLink,
                                   std::string* error) = 0;
    virtual bool ShowScreenshot(const std::filesystem::path& file, std::string* error) = 0;
    virtual bool PictureShown() const = 0;

protected:
    virtual ~PictureWindow() = default;
};

// The cells the main chart shows, as its legend last listed them.
class ChartsInUse {
public:
    virtual const std::vector<chart::view::TMapLegendData>& LegendRows() const = 0;

protected:
    virtual ~ChartsInUse() = default;
};

// The chart object inspector, over one object an alert or a check result names.
class ObjectInspection {
public:
    // False when the chart has no such object.
    virtual bool InspectObject(const std::array<uint8_t, 16>& objectId, const std::string& database) = 0;

protected:
    virtual ~ObjectInspection() = default;
};

// The chart following the own ship while Auto is down.
class ShipFollowing {
public:
    // Re-centres now if the ship needs it (a ship under way placed ahead);
    // true when the chart moved.
    virtual bool FollowNow() = 0;
    // The own-ship update's reference position, followed from now on.
    virtual bool FollowFrom(const GeoPoint& reference, bool lookAhead) = 0;

protected:
    virtual ~ShipFollowing() = default;
};

// The camera's switch, placed on the settings pages once they are made.
class CameraSwitch {
public:
    virtual void AttachSwitch(QWidget& pages) = 0;

protected:
    virtual ~CameraSwitch() = default;
};

// The AIO overlay's database, as the chart installer replaces it.
class AioDatabase {
public:
    // Before a load replaces it: the overlay off and the database closed;
    // true when there was an overlay.
    virtual bool ReleaseDatabase() = 0;
    // What is installed now is read; the overlay comes back when it has something to show.
    virtual void ReopenDatabase() = 0;
    virtual bool OverlayOn() const = 0;
    virtual void HideInspector() = 0;

protected:
    virtual ~AioDatabase() = default;
};

}  // namespace pelvo3
