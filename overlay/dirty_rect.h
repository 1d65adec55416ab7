#pragma once

// The repaint rectangle of the overlay: the union of the boxes the layers of
// one pass touched. Only that union, together with the previous pass's, is
// copied to the screen, so a pass in which only the own ship moved copies a
// small area.

#include <QRect>

namespace overlay {

// Left, top, right, bottom in work-bitmap pixels (right and bottom are the
// far edges, as the boxes of the layers give them).
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
    QRect ToQRect() const { return QRect(QPoint(left, top), QPoint(right, bottom)); }
};

class DirtyRect {
public:
    // The screen the union is clamped to.
    void SetScreen(int width, int height) {
        width_ = width;
        height_ = height;
    }
    // A cleared rectangle takes the box unchanged; a set one grows to the
    // union, clamped to the screen.
    void Add(int left, int top, int right, int bottom);
    void AddAround(int x, int y, int margin) { Add(x - margin, y - margin, x + margin, y + margin); }
    // The next box starts a new rectangle.
    void Clear() { set_ = false; }
    // Set to exactly this box.
    void Assign(const PixelRect& rect) {
        rect_ = rect;
        set_ = true;
    }
    bool IsSet() const { return set_; }
    const PixelRect& Rect() const { return rect_; }

private:
    PixelRect rect_;
    bool set_ = false;
    int width_ = 0, height_ = 0;
};

}  // namespace overlay
