#include "bridge/anchor_watch.h"

#include <QPainter>

#include <cmath>

#include "alerts/alarm_manager.h"

namespace bridge {

QImage BlankAnchorPlot() {
    QImage img(kAnchorPlotSize, kAnchorPlotSize, QImage::Format_RGB32);
    img.fill(QColor(0, 0, 0));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 32, 48));
    p.drawEllipse(QPoint(kAnchorPlotCentre, kAnchorPlotCentre), 110, 110);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.drawEllipse(QPoint(kAnchorPlotCentre, kAnchorPlotCentre), kAnchorPlotRadius, kAnchorPlotRadius);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.drawLine(kAnchorPlotCentre, 5, kAnchorPlotCentre, kAnchorPlotSize - 6);
    p.drawLine(5, kAnchorPlotCentre, kAnchorPlotSize - 6, kAnchorPlotCentre);
    // North mark: a small triangle at the top (no font needed without a display).
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 220, 220));
    const QPoint north[3] = {{kAnchorPlotCentre, 2}, {kAnchorPlotCentre - 5, 12}, {kAnchorPlotCentre + 5, 12}};
    p.drawPolygon(north, 3);
    return img;
}

AnchorWatch::AnchorWatch(alerts::AlarmManager* alarms)
    : alarms_(alarms), shown_(BlankAnchorPlot()), track_(BlankAnchorPlot()) {}

bool AnchorWatch::LoadBlank(QImage* into) const {
    QImage img;
    if (blankFile.empty()) {
        img = BlankAnchorPlot();
    } else if (!img.load(QString::fromStdString(blankFile))) {
        return false;
    }
    *into = img.convertToFormat(QImage::Format_RGB32);
    return true;
}

void AnchorWatch::SetOn(bool on, const GeoPoint& shipAnchorPoint) {
    const int32_t previous = mode;
    mode = on ? 2 : 0;
    anchorUp = mode == 0;
    if (mode == 0 && previous != 0 && alarms_) {
        alarms_->AcknowledgeAlert(kAnchorAlertKey, kAnchorAlertCode);
        alarms_->ClearAlert(kAnchorAlertKey, kAnchorAlertCode);
    }
    if (mode == 0) {
        alertActive = false;
        driftMetres = 0;
        if (alarms_) alarms_->ClearAlert(kAnchorAlertKey, kAnchorAlertCode);
        Redraw();
        Clear();
    } else if (previous == 0) {
        anchor = shipAnchorPoint;
    }
    offPlot_ = mode == 0;
    Redraw();
}

void AnchorWatch::SetRange(double position) {
    range = static_cast<int32_t>(std::floor((position * 10 + 0.5) * 0.1));
    watchRadius = range * 10 / kMetresPerNauticalMile;
    LoadBlank(&shown_);
    lastX = -999;
    Redraw();
}

void AnchorWatch::Clear() {
    LoadBlank(&shown_);
    lastX = -115;
}

void AnchorWatch::Square(QImage& img, int cx, int cy, int half, const QColor& c) {
    const QRgb rgb = c.rgb();
    for (int i = -half; i <= half; ++i)
        for (int j = -half; j <= half; ++j) {
            const int x = cx + i, y = cy + j;
            if (x >= 0 && y >= 0 && x < img.width() && y < img.height()) img.setPixel(x, y, rgb);
        }
}

void AnchorWatch::Update(const GeoPoint& reference, double headingDeg, const std::array<HullPoint, 5>& hull,
                         const GeoPoint& shipAnchorPoint) {
    if (watchRadius == 0) return;
    double farthest = 0;
    for (const HullPoint& h : hull) {
        GeoPoint p = reference;
        DirPosComputation(reference, &p, deg2rad(headingDeg) + h.angle, h.distance, 0);
        double d = 0, b = 0;
        RL_InvPosComputation(anchor, p, &d, &b);
        farthest = std::max(farthest, d);
    }
    if (farthest > watchRadius) {
        if (!alertActive) {
            if (alarms_ && mode == 2) alarms_->RaiseAlert(kAnchorAlertKey, kAnchorAlertCode, kAnchorAlertText);
            alertActive = true;
            Redraw();
        }
    } else if (alertActive) {
        if (alarms_) alarms_->ClearAlert(kAnchorAlertKey, kAnchorAlertCode);
        alertActive = false;
        Redraw();
    }

    double d = 0, b = 0;
    RL_InvPosComputation(anchor, shipAnchorPoint, &d, &b);
    driftMetres = d * kMetresPerNauticalMile;
    const double r = d * kAnchorPlotRadius / watchRadius;
    const int c = kAnchorPlotCentre;
    if (r >= kAnchorPlotOffLimit) {
        if (!offPlot_) {
            offPlot_ = true;
            Square(shown_, c + lastX, c - lastY, 2, Qt::black);
        }
        return;
    }
    offPlot_ = false;
    const int x = static_cast<int>(std::sin(b) * r), y = static_cast<int>(std::cos(b) * r);
    if (x == lastX && y == lastY) return;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) {
            const int px = c + x + i, py = c - y + j;
            if (px >= 0 && py >= 0 && px < track_.width() && py < track_.height()) track_.setPixel(px, py, colours.gauge.rgb());
        }
    // The old marker's square comes back from the track layer.
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const int px = c + lastX + i, py = c - lastY + j;
            if (px >= 0 && py >= 0 && px < shown_.width() && py < shown_.height() && px < track_.width() &&
                py < track_.height())
                shown_.setPixel(px, py, track_.pixel(px, py));
        }
    Square(shown_, c + x, c - y, 2, alertActive ? colours.alert : colours.indicator);
    lastX = x;
    lastY = y;
}

}  // namespace bridge
