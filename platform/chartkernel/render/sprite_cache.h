#pragma once

// Symbols and texts drawn once into small images and then only copied: a
// chart shows the same buoy, sounding or name pass after pass. Each drawing
// thread keeps its own cache (no locks); a cache that grows past its budget
// starts afresh. Sprites are kept by the symbol magnification of their
// items, for the last two magnifications drawn.

#include <QImage>
#include <QPointF>
#include <QSize>
#include <cstddef>

#include "platform/chartkernel/render/display_items.h"

namespace chartkernel {

struct Sprite {
    QImage image;    // premultiplied ARGB
    QPointF origin;  // the image pixel that goes on the item's point
};

// The sprite of a symbol item (not a light sector) or of a text item.
const Sprite& SymbolSprite(const DisplayItem& item, ColourScheme scheme);
const Sprite& TextSprite(const DisplayItem& item, const ItemText& text, ColourScheme scheme);

// A text sprite's size and the pixel that goes on the item's point, from
// the text's measures alone: label placement needs no pixels of its own.
struct TextBox {
    QSize size;
    QPointF origin;
};
const TextBox& TextSpriteBox(const DisplayItem& item, const ItemText& text);

// The scene rectangle a sprite covers when placed at a point.
inline QRectF SpriteRect(const Sprite& s, const QPointF& at) {
    return QRectF(at - s.origin, QSizeF(s.image.width(), s.image.height()));
}

struct SpriteCacheStatistics {
    size_t sprites = 0;
    size_t bytes = 0;
};
// This thread's cache.
SpriteCacheStatistics ThisThreadSpriteCache();
// The bytes of every thread's cache.
size_t AllSpriteCacheBytes();

}  // namespace chartkernel
