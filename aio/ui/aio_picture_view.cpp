// The inspector's picture view.

#include "aio/ui/aio_picture_view.h"

#include <tiffio.h>

#include <QPainter>
#include <algorithm>

namespace razava {

QImage ReadTif(const QString& path, QString* error) {
    // libtiff reports through handlers that print; the reason is told here.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tif) {
        *error = QStringLiteral("not a TIF picture");
        return {};
    }
    uint32_t w = 0, h = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    QImage image;
    // Pictures beyond 64 megapixels are refused rather than allocated.
    if (w == 0 || h == 0 || uint64_t(w) * h > (uint64_t(1) << 26)) {
        *error = QStringLiteral("TIF picture of unusable size");
    } else {
        image = QImage(static_cast<int>(w), static_cast<int>(h), QImage::Format_ARGB32);
        std::vector<uint32_t> raster(size_t(w) * h);
        if (!TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            *error = QStringLiteral("damaged TIF picture");
            image = QImage();
        } else {
            for (uint32_t y = 0; y < h; ++y) {
                QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(y)));
                for (uint32_t x = 0; x < w; ++x) {
                    const uint32_t p = raster[size_t(y) * w + x];
                    line[x] = qRgba(TIFFGetR(p), TIFFGetG(p), TIFFGetB(p), TIFFGetA(p));
                }
            }
        }
    }
    TIFFClose(tif);
    return image;
}

AioPictureView::AioPictureView(QWidget* parent) : QWidget(parent) {}

bool AioPictureView::LoadFile(const std::u16string& path) {
    image_ = QImage();
    error_.clear();
    if (!path.empty()) image_ = ReadTif(QString::fromStdU16String(path), &error_);
    update();
    return path.empty() || !image_.isNull();
}

bool AioPictureView::Zoom(int32_t* percent) {
    *percent = zoom_;
    return true;
}

bool AioPictureView::SetZoom(int32_t percent) {
    // 10 % to 800 %: beyond that the picture is a dot or a single pixel.
    zoom_ = std::clamp(percent, 10, 800);
    update();
    return true;
}

void AioPictureView::SetShading(int32_t, int32_t percent) {
    shading_ = std::clamp(percent, 0, 100);
    update();
}

QImage AioPictureView::Shown() const {
    if (image_.isNull()) return {};
    QImage shown = image_.scaled(std::max(1, image_.width() * zoom_ / 100), std::max(1, image_.height() * zoom_ / 100),
                                 Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (shading_ > 0) {
        QPainter p(&shown);
        p.fillRect(shown.rect(), QColor(0, 0, 0, shading_ * 255 / 100));
    }
    return shown;
}

void AioPictureView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    if (!error_.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, error_);
        return;
    }
    const QImage shown = Shown();
    if (!shown.isNull()) p.drawImage(QPoint(0, 0), shown);
}

}  // namespace razava
