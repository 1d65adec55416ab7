#pragma once
// The picture view of the inspector: a TIF file read with libtiff, shown at
// a zoom in percent and shaded for dusk and night.
#include <QImage>
#include <QWidget>

#include "aio/aio_notice_panel.h"

namespace razava {

// A TIF file as an image; null with the reason when it is none.
QImage ReadTif(const QString& path, QString* error);

class AioPictureView : public QWidget, public AioPictureViewPort {
public:
    explicit AioPictureView(QWidget* parent = nullptr);
    bool LoadFile(const std::u16string& path) override;
    bool Zoom(int32_t* percent) override;
    bool SetZoom(int32_t percent) override;
    void SetShading(int32_t paletteIndex, int32_t percent) override;
    const QImage& Picture() const { return image_; }
    const QString& Error() const { return error_; }
    // What the view shows: the picture shaded and zoomed.
    QImage Shown() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QString error_;
    int32_t zoom_ = 100;
    int32_t shading_ = 0;
};

}  // namespace razava
