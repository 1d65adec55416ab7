#include "manualupdate/ui/history_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

#include "manualupdate/manual_update_manager.h"

namespace manualupdate::ui {

namespace {

constexpr int kSize = 16;

QIcon Draw(const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return QIcon(pixmap);
}

QIcon MakeHistoryIcon(int image) {
    switch (image) {
        case kImageDataset:  // a chart sheet
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(40, 70, 120), 1));
                p.setBrush(QColor(205, 225, 245));
                p.drawRect(2, 2, 11, 12);
                p.drawLine(4, 6, 11, 6);
                p.drawLine(4, 9, 11, 9);
            });
        case kImagePoint:
            return Draw([](QPainter& p) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(30, 30, 30));
                p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
            });
        case kImageLine:
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(30, 30, 30), 2));
                p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(7, 5), QPointF(10, 10), QPointF(14, 3)}));
            });
        case kImageArea:
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(30, 30, 30), 1));
                p.setBrush(QColor(150, 190, 150));
                p.drawPolygon(QPolygonF({QPointF(2, 12), QPointF(5, 3), QPointF(13, 4), QPointF(14, 13)}));
            });
        case kImageAdded:
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(20, 140, 40), 3));
                p.drawLine(8, 3, 8, 13);
                p.drawLine(3, 8, 13, 8);
            });
        case kImageDeleted:
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(200, 30, 30), 3));
                p.drawLine(4, 4, 12, 12);
                p.drawLine(12, 4, 4, 12);
            });
        case kImageModified:  // a pencil
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(120, 90, 20), 1));
                p.setBrush(QColor(240, 200, 60));
                p.drawPolygon(QPolygonF({QPointF(3, 13), QPointF(4, 10), QPointF(11, 3), QPointF(13, 5), QPointF(6, 12)}));
            });
        case kImageMoved:  // an arrow
            return Draw([](QPainter& p) {
                p.setPen(QPen(QColor(30, 80, 180), 2));
                p.drawLine(3, 8, 12, 8);
                p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(13, 8), QPointF(9, 12)}));
            });
        default: return {};
    }
}

}  // namespace

// Drawn on each call (16 x 16, cheap): no picture outlives the application.
QIcon HistoryIcon(int image) { return MakeHistoryIcon(image); }

QIcon ObjectTypeIcon(int kind) {
    if (kind == 2) return MakeHistoryIcon(kImagePoint);
    return Draw([](QPainter& p) {  // a folder
        p.setPen(QPen(QColor(150, 110, 30), 1));
        p.setBrush(QColor(245, 210, 120));
        p.drawRect(2, 5, 12, 8);
        p.drawRect(2, 3, 5, 2);
    });
}

}  // namespace manualupdate::ui
