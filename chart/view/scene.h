#pragma once

// An off-screen picture of a view: the pixels plus the state it was drawn
// for, so that a finished picture can be checked against what the view
// shows now before it goes to the window.

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>

#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"

struct Scene {
    static constexpr uint32_t kNew = 0;
    static constexpr uint32_t kShown = 1;
    static constexpr uint32_t kRefused = 2;
    static constexpr uint32_t kPrepared = 3;
    static constexpr uint32_t kStale = 0x80000000u;

    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Makes the picture ready for drawing: a painter on an image of the
    // drawing size (made again only when the size changed), origin top-left.
    // Null when the state refuses it or the size is 3 pixels or less both ways.
    // changed is false when the picture already matched.
    QPainter* Prepare(int32_t left, int32_t top, int32_t right, int32_t bottom, const GeoPoint& centre, uint32_t scale,
                      double rotation, uint32_t pixelDensity, const void* palette, int32_t databaseCount,
                      bool* changed);
    // Ends the painter of the last Prepare (the image stays).
    void EndPaint();
    bool Matches(int32_t left, int32_t top, int32_t right, int32_t bottom, const GeoPoint& centre, uint32_t scale,
                 double rotation, uint32_t pixelDensity, const void* palette, int32_t databaseCount) const;
    void MarkStale() { state |= kStale; }
    bool HasPicture() const { return !image.isNull(); }
    // Exchanges the two records; the first becomes shown.
    static void Swap(Scene& first, Scene& second);

    QImage image;
    std::unique_ptr<QPainter> painter;
    int32_t width = 0;
    int32_t height = 0;
    GeoPoint centre{};
    uint32_t scale = 0;
    double rotation = 0;
    uint32_t pixelDensity = 0;
    uint32_t state = kNew;
    chartkernel::ComPtr<chartkernel::IDisplayList> displayList;
    chartkernel::ComPtr<chartkernel::IDrawnRecord> drawnRecord;
    int32_t drawnRect[4]{};
    const void* palette = nullptr;
    int32_t databaseCount = 0;
};
