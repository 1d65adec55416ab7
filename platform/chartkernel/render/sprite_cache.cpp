#include "platform/chartkernel/render/sprite_cache.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <atomic>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <unordered_map>

namespace chartkernel {

namespace {

// A cache that passes this many bytes starts afresh.
constexpr size_t kBudgetBytes = 48u << 20;

// The sprites of all threads' caches, in bytes.
std::atomic<size_t> allBytes{0};

struct SymbolKey {
    uint8_t symbol, shape, colourCount, topmark, colour, scheme, vertical, penStyle;
    std::array<uint8_t, 4> colours;
    int16_t size2;   // half pixels
    int16_t width4;  // quarter pixels
    int16_t angle;   // whole degrees
    bool operator==(const SymbolKey&) const = default;
};
static_assert(sizeof(SymbolKey) == 18 && std::has_unique_object_representations_v<SymbolKey>,
              "the key's bytes are its members, with no padding");
struct SymbolKeyHash {
    size_t operator()(const SymbolKey& k) const {
        // Its bytes as three words, mixed: a pass looks up hundreds of
        // thousands of symbols several times each.
        uint64_t a, b;
        uint16_t c;
        std::memcpy(&a, &k, 8);
        std::memcpy(&b, reinterpret_cast<const char*>(&k) + 8, 8);
        std::memcpy(&c, reinterpret_cast<const char*>(&k) + 16, 2);
        uint64_t h = (a ^ 0x9e3779b97f4a7c15ull) * 0xbf58476d1ce4e5b9ull;
        h ^= (b + (uint64_t{c} << 48)) * 0x94d049bb133111ebull;
        return static_cast<size_t>(h ^ (h >> 31));
    }
};

struct TextKey {
    QString text;
    QString small;
    int16_t size2;
    uint8_t bold, colour, scheme, align;
    bool operator==(const TextKey&) const = default;
};
struct TextKeyHash {
    size_t operator()(const TextKey& k) const {
        return qHash(k.text) ^ (qHash(k.small) * 31u) ^
               (static_cast<size_t>(k.size2) << 8 | k.bold << 4 | k.align << 5) ^ (size_t{k.colour} << 20) ^
               (size_t{k.scheme} << 28);
    }
};

// The sprites of one symbol magnification.
struct Sprites {
    std::unordered_map<SymbolKey, Sprite, SymbolKeyHash> symbols;
    std::unordered_map<TextKey, Sprite, TextKeyHash> texts;
    std::unordered_map<TextKey, TextBox, TextKeyHash> boxes;  // colour and scheme 0
    // The symbol found last: items in paint order come in runs of one
    // symbol (a cell's buoys of a kind, its rocks).
    SymbolKey lastKey{};
    const Sprite* last = nullptr;
    size_t bytes = 0;
    uint16_t magnification = 1000;

    void clear() {
        last = nullptr;
        symbols.clear();
        texts.clear();
        boxes.clear();
        allBytes -= bytes;
        bytes = 0;
    }
};

// The sprites of the magnification drawn last and of the one before it (a
// view going back and forth draws from both); a third magnification takes
// the place of the older, so the sizes a mariner stepped through do not
// stay behind.
struct Cache {
    Sprites current;
    Sprites previous{{}, {}, {}, {}, nullptr, 0, 0};
    ~Cache() { allBytes -= current.bytes + previous.bytes; }

    Sprites& of(uint16_t magnification) {
        if (current.magnification == magnification) return current;
        std::swap(current, previous);
        if (current.magnification != magnification) {
            current.clear();
            current.magnification = magnification;
        }
        return current;
    }
    void account(const Sprite& s) { account(static_cast<size_t>(s.image.sizeInBytes()) + 64); }
    void account(size_t bytes) {
        current.bytes += bytes;
        allBytes += bytes;
        if (current.bytes + previous.bytes > kBudgetBytes) {
            previous.clear();
            if (current.bytes > kBudgetBytes) current.clear();
        }
    }
};

Cache& cache() {
    thread_local Cache c;
    return c;
}

// A turn in whole degrees, 0..359. Turns already within a circle (nearly
// all) skip the remainders, with the same result: for 0 <= a < 360 the
// outer remainder of a + 360 is that sum less 360, exactly.
int16_t WholeDegrees(float a) {
    float within;
    if (a >= 0.0f && a < 360.0f) {
        const float sum = a + 360.0f;
        within = sum >= 720.0f ? sum - 720.0f : sum - 360.0f;
    } else {
        within = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
    }
    return static_cast<int16_t>(std::lround(within) % 360);
}

// The drawn pixels of a canvas, cut out, with the origin kept on the point.
Sprite cropped(const QImage& canvas, QPointF origin) {
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x)
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    Sprite s;
    if (right < 0) {
        s.image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        s.image.fill(Qt::transparent);
        s.origin = QPointF(0, 0);
        return s;
    }
    s.image = canvas.copy(left, top, right - left + 1, bottom - top + 1);
    s.origin = origin - QPointF(left, top);
    return s;
}

}  // namespace

const Sprite& SymbolSprite(const DisplayItem& item, ColourScheme scheme) {
    Cache& cached = cache();
    Sprites& c = cached.of(item.magnification);
    SymbolKey key{};
    key.symbol = static_cast<uint8_t>(item.symbol);
    key.shape = item.shape;
    key.colourCount = item.colourCount;
    key.topmark = item.topmark;
    key.colour = static_cast<uint8_t>(item.colour);
    key.scheme = static_cast<uint8_t>(scheme);
    key.vertical = item.verticalBands;
    key.penStyle = static_cast<uint8_t>(item.penStyle);
    for (size_t i = 0; i < 4; ++i) key.colours[i] = i < item.colourCount ? static_cast<uint8_t>(item.colours[i]) : 0;
    key.size2 = static_cast<int16_t>(std::clamp(std::lround(item.size * 2.0f), 0l, 4000l));
    key.width4 = static_cast<int16_t>(std::clamp(std::lround(item.width * 4.0f), 0l, 4000l));
    key.angle = WholeDegrees(item.angle1);
    if (c.last && c.lastKey == key) return *c.last;
    auto it = c.symbols.find(key);
    if (it != c.symbols.end()) {
        c.lastKey = key;
        c.last = &it->second;
        return it->second;
    }

    DisplayItem local = item;
    local.size = key.size2 / 2.0f;
    local.width = key.width4 / 4.0f;
    local.angle1 = key.angle;
    const int half = static_cast<int>(std::ceil(std::max(local.size, 4.0f) * 2.0f)) + 8;
    QImage canvas(2 * half, 2 * half, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    local.at = QPointF(half, half);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        PaintSymbol(p, local, scheme);
    }
    Sprite s = cropped(canvas, local.at);
    cached.account(s);  // may start the cache afresh (the last found goes too)
    return c.symbols.emplace(key, std::move(s)).first->second;
}

namespace {

// A text's fonts and where it lies on its sprite.
struct TextLayout {
    QFont font, small;
    double whole = 0.0;  // the advance of the whole part
    double smallDrop = 0.0;
    QPointF baseline;
    TextBox box;
};

TextLayout layOut(const DisplayItem& item, const ItemText& text) {
    TextLayout l;
    l.font.setPixelSize(std::max(6, static_cast<int>(std::lround(item.size))));
    l.font.setBold(item.bold);
    const QFontMetricsF fm(l.font);
    l.small = l.font;
    l.small.setPixelSize(std::max(5, static_cast<int>(std::lround(item.size * 0.72))));
    const QFontMetricsF sfm(l.small);
    l.whole = fm.horizontalAdvance(text.text);
    const double w = l.whole + (text.small.isEmpty() ? 0.0 : sfm.horizontalAdvance(text.small));
    l.smallDrop = sfm.ascent() * 0.35;
    const double extraBelow = text.small.isEmpty() ? 0.0 : l.smallDrop;
    l.box.size = QSize(static_cast<int>(std::ceil(w)) + 4,
                       static_cast<int>(std::ceil(fm.ascent() + fm.descent() + extraBelow)) + 4);
    l.baseline = QPointF(2.0, 2.0 + fm.ascent());
    l.box.origin = item.align == TextAlign::Start
                       ? l.baseline
                       : QPointF(2.0 + w / 2.0, l.baseline.y() - fm.ascent() / 2.0 + fm.descent() / 2.0);
    return l;
}

TextKey textKeyOf(const DisplayItem& item, const ItemText& text, uint8_t colour, uint8_t scheme) {
    return TextKey{text.text,
                   text.small,
                   static_cast<int16_t>(std::clamp(std::lround(item.size * 2.0f), 0l, 4000l)),
                   item.bold,
                   colour,
                   scheme,
                   static_cast<uint8_t>(item.align)};
}

}  // namespace

const Sprite& TextSprite(const DisplayItem& item, const ItemText& text, ColourScheme scheme) {
    Cache& cached = cache();
    Sprites& c = cached.of(item.magnification);
    TextKey key = textKeyOf(item, text, static_cast<uint8_t>(item.colour), static_cast<uint8_t>(scheme));
    auto it = c.texts.find(key);
    if (it != c.texts.end()) return it->second;

    const TextLayout l = layOut(item, text);
    QImage canvas(l.box.size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter p(&canvas);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(ChartColour(scheme, item.colour));
        p.setFont(l.font);
        p.drawText(l.baseline, text.text);
        if (!text.small.isEmpty()) {
            // Sounding: the tenths smaller and lower.
            p.setFont(l.small);
            p.drawText(l.baseline + QPointF(l.whole, l.smallDrop), text.small);
        }
    }
    Sprite s;
    // A copy: the canvas keeps the painter's engine (some kilobytes) to its end.
    s.image = canvas.copy();
    s.origin = l.box.origin;
    cached.account(s);
    return c.texts.emplace(std::move(key), std::move(s)).first->second;
}

const TextBox& TextSpriteBox(const DisplayItem& item, const ItemText& text) {
    Cache& cached = cache();
    Sprites& c = cached.of(item.magnification);
    TextKey key = textKeyOf(item, text, 0, 0);
    auto it = c.boxes.find(key);
    if (it != c.boxes.end()) return it->second;
    cached.account(sizeof(TextKey) + sizeof(TextBox) + 64 +
                   static_cast<size_t>(text.text.capacity() + text.small.capacity()) * sizeof(QChar));
    return c.boxes.emplace(std::move(key), layOut(item, text).box).first->second;
}

SpriteCacheStatistics ThisThreadSpriteCache() {
    const Cache& c = cache();
    return {c.current.symbols.size() + c.current.texts.size() + c.previous.symbols.size() + c.previous.texts.size(),
            c.current.bytes + c.previous.bytes};
}

size_t AllSpriteCacheBytes() { return allBytes.load(); }

}  // namespace chartkernel
