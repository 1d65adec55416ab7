#pragma once

// The position entry dialog's logic: the two fields' texts in minutes with
// thousandths or in whole seconds, their reading back with range checks,
// and the OK button's steps (centre the chart, click there, finish the
// edit) that let waypoints, line points and marks be placed by coordinates.
//
// Texts are 8-bit; the degree sign is '\xB0'. Characters are counted from 1
// as the field layouts give them.

#include <string>

#include "chart/view/chart_viewport.h"
#include "interaction/chart_click.h"
#include "interaction/chart_host.h"
#include "interaction/interaction_state.h"

namespace interaction {

constexpr char kDegreeSign = '\xB0';

// The field texts of a chart position.
std::string LatitudeText(int32_t chartLatitude, bool seconds);
std::string LongitudeText(int32_t chartLongitude, bool seconds);

struct TypedPosition {
    bool ok = false;
    GeoPoint position;
    std::string error;  // why it was refused
};
// Reads the two fields. Latitudes beyond 90 degrees, longitudes beyond 180
// and minutes or seconds of 60 or more are refused.
TypedPosition ReadTypedPosition(const std::string& latitude, const std::string& longitude, bool seconds);

class PositionEntry {
public:
    // Captions borrowed from other windows; the language sets them.
    std::string chartCentreCaption = "Chart centre";
    std::string saveCaption = "Save";
    std::string closeCaption = "Lukk";

    int entryStep = 0;
    bool secondsMode = false;
    std::string okCaption;
    std::string latitude, longitude;
    GeoPoint pickedPosition;
    bool centrePointerRequested = false;

    // The dialog shown: the fields take the chart centre.
    void Show(const GeoPoint& centre);
    // A field's text changed (typed or written).
    void FieldChanged();
    // The other format; what was typed is replaced by the chart centre.
    void ToggleFormat(const GeoPoint& centre);
    // The OK button. False when the typed position was refused (the reason
    // went to the host's message box).
    bool Ok(InteractionState& state, chart::view::ChartViewport& view, ChartHost& host, ChartClickHandler& clicks);
    // Sets a field's text as the mask would take it and runs the change.
    void SetFields(const std::string& lat, const std::string& lon);

private:
    bool ClickPending(const InteractionState& s, ChartHost& host) const;
};

}  // namespace interaction
