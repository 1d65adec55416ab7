#pragma once

// The record that fixes a view's starting state, and the display-parameter
// block it carries. Kept apart from the view so that the chart manager and
// the shell can fill one without the view's header or library.

#include <cstdint>
#include <string>

namespace chart::manager {

// The display-parameter block: 70 four-byte values (floats or ints by slot).
struct TMapDisplayParams {
    union Slot {
        float f;
        int32_t i;
    };
    Slot values[70]{};
};

struct TMapViewInitialValues {
    TMapViewInitialValues() {
        displayParams.values[0].f = 2.0f;   // shallow contour
        displayParams.values[1].f = 30.0f;  // safety contour
        displayParams.values[2].f = 30.0f;  // deep contour
        displayParams.values[3].f = 30.0f;  // safety depth
        displayParams.values[4].f = 1.0f;
        displayParams.values[5].f = 5.0f;
    }

    int32_t centreLon = 0x07919AEF;
    int32_t centreLat = 0x2A05F0D3;
    double scale = 35000;
    int32_t dataScale = 0;
    int32_t projectionParam1 = 2000;
    int32_t projectionParam2 = 2000;
    double rotation = 0;
    double monitorDiagonal = 19;
    double aspectWidth = 4;
    double aspectHeight = 3;
    int32_t pixelsWide = 1600;
    int32_t pixelsHigh = 1200;
    int32_t paletteBrightness = 3500;
    TMapDisplayParams displayParams;
    int32_t displayFlagA = 1;
    int32_t displayFlagB = 0;
    int32_t displayFlagC = 0;
    int32_t displayFlagD = 0;
    int32_t displayCategory = 0;
    int32_t groundingHighlightMask = -1;
    int32_t routeHighlightMask = -1;
    double zoneHalfWidth = 0.1;
    int32_t shipHeight = 10;
    int32_t resultHoldTime = 0;
    std::string presentationName = "S52";

    // The process-wide default record (built once, never changed).
    static const TMapViewInitialValues& Default() {
        static const TMapViewInitialValues record;
        return record;
    }
};

}  // namespace chart::manager
