#include "bridge/skin_art.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "bridge/anchor_watch.h"
#include "bridge/skin_pack.h"

namespace bridge {
namespace {

// A rounded instrument face with a bevelled rim; night faces are darker.
QImage Face(int w, int h, bool night, bool mask) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF outer(1, 1, w - 2, h - 2);
    QPainterPath path;
    path.addRoundedRect(outer, 26, 26);
    if (mask) {
        p.fillPath(path, Qt::black);
        return img;
    }
    const QColor rim = night ? QColor(40, 44, 52) : QColor(150, 156, 168);
    const QColor face = night ? QColor(10, 12, 18) : QColor(36, 42, 56);
    p.fillPath(path, rim);
    QPainterPath inner;
    inner.addRoundedRect(outer.adjusted(6, 6, -6, -6), 20, 20);
    p.fillPath(inner, face);
    p.setPen(QPen(night ? QColor(70, 74, 84) : QColor(200, 204, 214), 1));
    p.drawPath(inner);
    // Separators between the instrument groups.
    p.setPen(QPen(night ? QColor(30, 34, 40) : QColor(70, 78, 96), 2));
    for (int y = h / 4; y < h - 20; y += h / 4) p.drawLine(18, y, w - 18, y);
    return img;
}

}  // namespace

QImage DrawSkin(const std::string& name) {
    if (name == kConningMask) return Face(280, 553, false, true);
    if (name == kConningDay) return Face(280, 553, false, false);
    if (name == kConningNight) return Face(280, 553, true, false);
    if (name == kPilotMask) return Face(137, 370, false, true);
    if (name == kPilotDay) return Face(137, 370, false, false);
    if (name == kPilotNight) return Face(137, 370, true, false);
    if (name == kAnchorPlotFile) return BlankAnchorPlot();
    return {};
}

std::vector<uint8_t> BmpBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> DefaultSkinEntries() {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> out;
    for (const char* n : {kConningMask, kConningDay, kConningNight, kPilotMask, kPilotDay, kPilotNight})
        out.emplace_back(n, BmpBytes(DrawSkin(n)));
    return out;
}

bool WriteDefaultSkinFiles(const std::filesystem::path& folder, bool overwrite) {
    bool ok = true;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto pack = folder / kSkinPackName;
    if (overwrite || !std::filesystem::exists(pack)) ok = WriteSkinPack(pack, DefaultSkinEntries()) && ok;
    const auto plot = folder / kAnchorPlotFile;
    if (overwrite || !std::filesystem::exists(plot))
        ok = BlankAnchorPlot().save(QString::fromStdString(plot.string()), "BMP") && ok;
    return ok;
}

QImage WindArrowPicture(int windClass, int scheme) {
    QImage img(23, 60, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    const QColor colours[3] = {QColor(0xEF, 0x8C, 0x00), QColor(0xA0, 0x60, 0x00), QColor(0x80, 0x30, 0x10)};
    const QColor colour = colours[std::clamp(scheme, 0, 2)];
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(11.5, 10), QPointF(11.5, 58));
    // The head points where the wind goes; the feathers on the tail count the class.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF{QPointF(11.5, 0), QPointF(3, 14), QPointF(20, 14)});
    p.setPen(QPen(colour, 2));
    for (int k = 0; k <= std::clamp(windClass, 0, 3); ++k) {
        const double y = 57 - 7 * k;
        p.drawLine(QPointF(11.5, y), QPointF(21, y - 6));
    }
    return img;
}

}  // namespace bridge
