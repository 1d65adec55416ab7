#include "bridge/skin_art.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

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

}  // namespace bridge
