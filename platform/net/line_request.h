#pragma once

// The "$PODN" messages a peer sends to the line server (TCP port 2006), read
// from one chunk as it arrived: a screenshot request (Q1), view requests
// (Q2 centre, Z1 set-up, Z2 display parameters, Z3 recentre) and route
// acknowledgements (Z8, several per chunk). Fields are separated by commas;
// numbers read the same on every locale; a field that does not parse reads
// as 0. The picture size a client asks for is held within bounds.

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace net {

enum class LineRequestKind { kNone, kScreenshot, kCentre, kSetup, kDisplay, kRecentre, kAcknowledge };

// Chunks larger than this are not requests: they are dropped whole.
constexpr std::size_t kMaxLineChunk = 4096;
constexpr int kMinViewSide = 16;
constexpr int kMaxViewSide = 4096;

struct LineRequest {
    LineRequestKind kind = LineRequestKind::kNone;

    // Q2: 0 the own ship, 1 the main view's centre, else the position given.
    int positionMode = 0;
    double latitude = 0, longitude = 0;  // degrees, north and east positive

    // Z1
    int symbolization = 0, colourScheme = 0, width = 0, height = 0, scale = 0, rotation = 0;

    // Z2: four reals and fourteen integers, in message order.
    std::array<double, 4> reals{};
    std::array<int, 14> integers{};

    // Z3
    int x = 0, y = 0, scaleFlag = 0, newScale = 0;

    // Z8: the route ids acknowledged, in order.
    std::vector<int32_t> acknowledgedIds;
};

// Reads one chunk; kind kNone when it is not a request this server knows.
LineRequest ParseLineRequest(std::string_view chunk);

}  // namespace net
