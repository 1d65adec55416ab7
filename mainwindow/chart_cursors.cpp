#include "mainwindow/chart_cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTransform>

#include <functional>

namespace mainwindow {

namespace {

constexpr int kSize = 32;
constexpr int kHot = 16;

// 0x00BBGGRR to the picture's own colour and back.
QRgb ToRgb(uint32_t c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
uint32_t FromRgb(QRgb c) {
    return static_cast<uint32_t>(qRed(c)) | static_cast<uint32_t>(qGreen(c)) << 8 |
           static_cast<uint32_t>(qBlue(c)) << 16;
}

// Drawn without smoothing, so every pixel is exactly one of the colours used.
QImage Picture(const std::function<void(QPainter&)>& draw) {
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(ToRgb(ChartCursors::kTransparent));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    return image;
}

QPen Pen(uint32_t colour, int width) { return QPen(QColor::fromRgb(ToRgb(colour)), width, Qt::SolidLine, Qt::FlatCap); }

// The cross with its centre left open, so the point under it shows; a
// black rim keeps it seen on every chart colour.
void DrawCross(QPainter& p) {
    const int gap = 4;
    for (const auto& [pen, grow] : {std::pair{Pen(0, 4), 1}, std::pair{Pen(ChartCursors::kCursorColourMark, 2), 0}}) {
        p.setPen(pen);
        p.drawLine(1 - grow, kHot, kHot - gap + grow, kHot);
        p.drawLine(kHot + gap - grow, kHot, kSize - 1 + grow, kHot);
        p.drawLine(kHot, 1 - grow, kHot, kHot - gap + grow);
        p.drawLine(kHot, kHot + gap - grow, kHot, kSize - 1 + grow);
    }
}

// An arrow pointing north, turned by `eighths` of a turn clockwise.
QImage Arrow(int eighths) {
    return Picture([eighths](QPainter& p) {
        QPainterPath arrow;
        arrow.moveTo(kHot, 2);
        arrow.lineTo(kHot + 9, 13);
        arrow.lineTo(kHot + 3, 13);
        arrow.lineTo(kHot + 3, 28);
        arrow.lineTo(kHot - 3, 28);
        arrow.lineTo(kHot - 3, 13);
        arrow.lineTo(kHot - 9, 13);
        arrow.closeSubpath();
        QTransform turn;
        turn.translate(kHot, kHot).rotate(45.0 * eighths).translate(-kHot, -kHot);
        p.setPen(Pen(0xFFFFFF, 1));
        p.setBrush(QColor(Qt::black));
        p.drawPath(turn.map(arrow));
    });
}

// A tool's mark in black on a white rim.
QImage ToolPicture(const std::function<void(QPainter&)>& draw) {
    return Picture([&draw](QPainter& p) {
        p.setBrush(Qt::NoBrush);
        for (const QPen& pen : {Pen(0xFFFFFF, 4), Pen(0, 2)}) {
            p.setPen(pen);
            draw(p);
        }
    });
}

}  // namespace

void RecolorImage(QImage& image, std::span<const uint32_t> from, std::span<const uint32_t> to) {
    if (image.isNull() || from.empty() || from.size() != to.size()) return;
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            for (std::size_t k = 0; k < from.size(); ++k)
                if (FromRgb(line[x]) == from[k]) line[x] = (line[x] & 0xFF000000u) | (ToRgb(to[k]) & 0x00FFFFFFu);
    }
}

std::optional<QCursor> CursorFromImage(const QImage& image, uint32_t transparent, int hotX, int hotY) {
    if (image.isNull()) return std::nullopt;
    QImage masked = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < masked.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(masked.scanLine(y));
        for (int x = 0; x < masked.width(); ++x)
            line[x] = FromRgb(line[x]) == transparent ? qRgba(0, 0, 0, 0) : (line[x] | 0xFF000000u);
    }
    const QPixmap picture = QPixmap::fromImage(masked);
    if (picture.isNull()) return std::nullopt;
    return QCursor(picture, hotX, hotY);
}

uint32_t SchemeCursorColour(uint32_t cursr, int scheme) {
    if (scheme == 1) return cursr + 0x000810u;
    if (scheme == 2) return cursr + 0x102040u;
    return cursr;
}

QImage ChartCursors::EcdisPicture() { return Picture(DrawCross); }

QImage ChartCursors::EcsPicture() {
    return Picture([](QPainter& p) {
        DrawCross(p);
        // The square marks a chart that is no ENC.
        p.setBrush(Qt::NoBrush);
        p.setPen(Pen(kCursorColourMark, 1));
        p.drawRect(kHot - 2, kHot - 2, 4, 4);
    });
}

ChartCursors::ChartCursors() {
    const auto add = [this](int number, const QImage& image) {
        if (auto cursor = CursorFromImage(image, kTransparent, kHot, kHot)) cursors_.emplace(number, *cursor);
    };
    // Until a scheme's own are made the crosses are black on a white rim:
    // the rim first, so the black written next is not taken for it.
    const uint32_t from[] = {0, kCursorColourMark};
    const uint32_t to[] = {0xFFFFFF, 0};
    for (auto [number, image] : {std::pair{9, EcdisPicture()}, std::pair{17, EcsPicture()}}) {
        RecolorImage(image, from, to);
        add(number, image);
    }
    for (int i = 0; i < 8; ++i) add(18 + i, Arrow(i));
    add(5, ToolPicture([](QPainter& p) {
            p.drawLine(8, 8, 24, 24);
            p.drawLine(24, 8, 8, 24);
        }));
    add(6, ToolPicture([](QPainter& p) {
            p.drawLine(10, 4, 22, 24);
            p.drawLine(22, 4, 10, 24);
            p.drawEllipse(QPoint(9, 26), 3, 3);
            p.drawEllipse(QPoint(23, 26), 3, 3);
        }));
    add(7, ToolPicture([](QPainter& p) {
            p.drawLine(20, 4, 20, 20);
            p.drawArc(QRect(8, 14, 12, 12), 180 * 16, 180 * 16);
            p.drawLine(8, 20, 8, 17);
        }));
    add(8, ToolPicture([](QPainter& p) {
            p.drawRect(6, 6, 20, 20);
            p.drawLine(10, 10, 22, 22);
            p.drawLine(22, 10, 10, 22);
        }));
}

bool ChartCursors::BuildScheme(int scheme, uint32_t cursr) {
    if (scheme < 0 || scheme > 2 || schemeBuilt_[static_cast<std::size_t>(scheme)]) return false;
    const uint32_t from[] = {kCursorColourMark};
    const uint32_t to[] = {SchemeCursorColour(cursr, scheme)};
    QImage ecdis = EcdisPicture();
    RecolorImage(ecdis, from, to);
    // A cross that cannot be made leaves the scheme to be tried again.
    const auto cross = CursorFromImage(ecdis, kTransparent, kHot, kHot);
    if (!cross) return false;
    cursors_.insert_or_assign(11 + scheme, *cross);
    schemeBuilt_[static_cast<std::size_t>(scheme)] = true;
    QImage ecs = EcsPicture();
    RecolorImage(ecs, from, to);
    if (auto square = CursorFromImage(ecs, kTransparent, kHot, kHot)) cursors_.insert_or_assign(14 + scheme, *square);
    return true;
}

bool ChartCursors::SchemeBuilt(int scheme) const {
    return scheme >= 0 && scheme <= 2 && schemeBuilt_[static_cast<std::size_t>(scheme)];
}

const QCursor* ChartCursors::Get(int number) const {
    const auto it = cursors_.find(number);
    return it == cursors_.end() ? nullptr : &it->second;
}

}  // namespace mainwindow
