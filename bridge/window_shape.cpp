#include "bridge/window_shape.h"

#include <algorithm>
#include <cstdlib>

namespace bridge {

std::vector<QRect> MaskRuns(const QImage& mask, QColor t, int tol) {
    std::vector<QRect> runs;
    if (mask.isNull()) return runs;
    runs.reserve(100);
    const QImage img = mask.convertToFormat(QImage::Format_RGB32);
    auto near = [tol](int v, int ref) { return v >= std::max(0, ref - tol) && v <= std::min(255, ref + tol); };
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int start = -1;
        for (int x = 0; x <= img.width(); ++x) {
            const bool transparent = x == img.width() || (near(qRed(row[x]), t.red()) &&
                                                          near(qGreen(row[x]), t.green()) &&
                                                          near(qBlue(row[x]), t.blue()));
            if (!transparent && start < 0) start = x;
            if (transparent && start >= 0) {
                runs.emplace_back(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return runs;
}

QRegion MaskRegion(const QImage& mask, QColor t, int tol) {
    const std::vector<QRect> runs = MaskRuns(mask, t, tol);
    QRegion region;
    region.setRects(runs.data(), static_cast<int>(runs.size()));
    return region;
}

}  // namespace bridge
