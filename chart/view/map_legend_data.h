#pragma once

// One chart dataset as the chart legend, the pick report and the voyage
// recorder's chart report show it.

#include <cstdint>
#include <string>

#include "platform/chartkernel/kernel_object.h"

namespace chart::view {

struct TMapLegendData {
    std::string databaseName;
    std::string cellName;
    std::string quality;           // only for the dataset at the point
    std::string positionAccuracy;  // only for the dataset at the point
    uint8_t enc = 0;               // the header is usable ENC data
    int32_t compilationScale = 0;
    int32_t displayedScale = 0;
    std::string depthUnits;
    std::string heightUnits;
    std::string soundingDatum;
    std::string magneticVariation;  // only for the dataset at the point
    std::string verticalDatum;
    std::string horizontalDatum;
    double issueDate = 0;  // OLE date
    int32_t edition = 0;
    double updateIssueDate = 0;
    int32_t updateNumber = 0;
    int32_t agency = 0;  // producing agency (AGEN) of the cell; the full fill only
    double safetyDepth = 0;             // metres; -1 when it cannot be read
    double safetyContour = 0;           // metres; -1 when it cannot be read
    double displayedSafetyContour = 0;  // the contour drawn for this dataset; -1 none
    uint8_t atPoint = 0;
    // The data set carries the kernel's status flags: its chart information is not up to date.
    uint8_t chartInfoFlagged = 0;
    std::string positionText;  // "at centre", "at own ship" or empty
    chartkernel::GUID coverageObject{};
};

}  // namespace chart::view
