// The chart marks over the chart: the lights with their labels and sectors, and the zoom frame.
#include "programs/pelvo3/display/program_display.h"

#include <QPainter>

#include <algorithm>

#include "chart/view/colorref.h"
#include "chart/view/map_view.h"
#include "mainwindow/command_registry.h"
#include "mainwindow/main_window.h"
#include "platform/geodesy/geodesy.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/display/program_orientation.h"
#include "mainwindow/chart_overlay.h"
#include "shell/settings_block.h"

namespace pelvo3 {

void ProgramDisplay::GatherLights() {
    chart::view::MapView* view = context_.mainView;
    const bool wanted = lightsOptionOn_ || lightSelection_.Slots()[2].inUse;
    lights_.clear();
    namedLights_.clear();
    hoveredLight_ = -1;
    if (!view || !wanted || zoom_.ZoomStep >= 14) return;
    std::vector<chart::view::TMapLightRecord> records(chart::view::kMaxLightRecords);
    std::vector<GeoPoint> positions(chart::view::kMaxLightRecords);
    std::vector<std::string> names;
    int32_t count = 0, nameCount = 0;
    view->Search().GetLights(records.data(), &count, &names, positions.data(), &nameCount, 1.0f);
    for (int32_t i = 0; i < count && i < chart::view::kMaxLightRecords; ++i)
        lights_.push_back(display::FromLightRecord(records[static_cast<size_t>(i)]));
    for (int32_t i = 0; i < nameCount && i < chart::view::kMaxLightRecords && static_cast<size_t>(i) < names.size();
         ++i)
        namedLights_.push_back({positions[static_cast<size_t>(i)].lon, positions[static_cast<size_t>(i)].lat,
                                names[static_cast<size_t>(i)]});
}

// Every 200 ms: the flash rhythms step on; a marker that came or went repaints the overlay.
void ProgramDisplay::LightRhythmTick() {
    rhythms_.Advance();
    if (lights_.empty() || zoom_.ZoomStep >= 14) return;
    const display::TMapConfig& c = configs_.Current();
    const bool flashing = c.GetBool(display::cfg::kLightsActive);
    if (!flashing && !c.GetBool(display::cfg::kLightsLeadSectors)) return;
    if (display::RefreshActiveLights(lights_, rhythms_, flashing) && window_) window_->Overlay().update();
}

// The name and the characteristics of a light, in framed boxes beside it.
void ProgramDisplay::DrawLightLabel(QPainter& painter, const display::LightOnScreen& light) {
    const auto box = [&painter](int x, int y, const std::string& text) {
        if (text.empty()) return;
        const QString q = QString::fromLatin1(text.c_str());
        const QRect r = painter.fontMetrics().boundingRect(q).adjusted(-2, -1, 2, 1).translated(x, y);
        painter.fillRect(r, painter.background());
        painter.drawRect(r);
        painter.drawText(r, Qt::AlignCenter, q);
    };
    painter.setPen(QPen(chart::view::ColorRefColour(overlayColours_.PalSNDG2), 1));
    painter.setBackground(window_ ? window_->palette().color(QPalette::Base) : QColor(Qt::white));
    const int ascent = painter.fontMetrics().ascent();
    box(light.x + 8, light.y - 19 + ascent, display::LightNameAt(namedLights_, light.lon, light.lat));
    if (light.limit1 == light.limit2 || light.active) box(light.x + 8, light.y + ascent, light.description);
}

void ProgramDisplay::DrawLimitLine(QPainter& painter, const display::LightOnScreen& light, int32_t bearing, int side,
                                   uint8_t colour) {
    chart::view::MapView* view = context_.mainView;
    GeoPoint end{};
    DirPosComputation(GeoPoint{light.lon, light.lat}, &end, deg2rad(bearing / 10.0), light.range / 10.0);
    int32_t x = 0, y = 0;
    if (view->GeoToScreen(end.lat, end.lon, &x, &y) != 0) return;
    QPen pen(colour == 0 ? chart::view::ColorRefColour(overlayColours_.CHBLK) : QColor(Qt::black), 1, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(light.x, light.y, x, y);
    if (colour == 0) return;
    const uint32_t c = colour == 1   ? overlayColours_.LITRD
                       : colour == 3 ? overlayColours_.LITGN
                       : colour == 4 ? overlayColours_.LITYW
                                     : overlayColours_.CHMGD;
    int32_t dx = 0, dy = 0;
    display::LimitLineOffset(bearing, DrawnRotation(*view), side, &dx, &dy);
    pen.setColor(chart::view::ColorRefColour(c));
    painter.setPen(pen);
    painter.drawLine(light.x + dx, light.y + dy, x + dx, y + dy);
}

void ProgramDisplay::PaintChartMarks(QPainter& painter) {
    chart::view::MapView* view = context_.mainView;
    if (!view || !view->IsReady()) return;
    const int scheme = view->State().KernelPalette() >= 4 ? 2 : view->State().KernelPalette() == 3 ? 1 : 0;
    if (scheme != overlayScheme_) ApplyColourScheme(scheme);
    painter.save();
    if (zoom_.frame && zoom_.ZoomFramePending) {
        const display::ZoomFrame& f = *zoom_.frame;
        painter.setPen(
            QPen(chart::view::ColorRefColour(f.zoomIn ? overlayColours_.PalDNGHL : overlayColours_.ARPAT), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(f.left, f.top), QPoint(f.right, f.bottom)));
        if (f.cornerLines) {
            const int w = zoom_.BoxWidth, h = zoom_.BoxHeight;
            painter.drawLine(0, 0, f.left, f.top);
            painter.drawLine(w, 0, f.right, f.top);
            painter.drawLine(0, h, f.left, f.bottom);
            painter.drawLine(w, h, f.right, f.bottom);
        }
    }
    // The sector the chart centre (own ship's place while the chart follows it) is in.
    const chart::view::ClientRect area = view->ScreenArea();
    display::SectorCheck check;
    check.observerX = (area.right - area.left + 1) / 2;
    check.observerY = (area.bottom - area.top + 1) / 2;
    check.notifyPointOnChart = true;
    check.rotation = DrawnRotation(*view);
    const display::TMapConfig& c = configs_.Current();
    check.leadSectorsOn = c.GetBool(display::cfg::kLightsLeadSectors);
    display::CheckLightSectors(lights_, check);
    const double pixelsPerMile = view->PixelsPerMetre() * 1852.0 / std::max(1.0, view->Scale());
    for (display::SelectedLight& slot : lightSelection_.Slots()) {
        if (!slot.inUse) continue;
        view->GeoToScreen(slot.lat, slot.lon, &slot.x, &slot.y);
        for (display::LightOnScreen sector : slot.sectors) {
            sector.x = slot.x;
            sector.y = slot.y;
            if (sector.limit1 == sector.limit2 || (sector.colour != 4 && slot.mode != 1)) continue;
            DrawLimitLine(painter, sector, sector.limit1, 1, sector.colour);
            DrawLimitLine(painter, sector, sector.limit2, -1, sector.colour);
        }
        const int radius =
            display::VisibilityRadius(pixelsPerMile, context_.records.settings.connHeight, slot.height);
        if (radius > 0) {
            painter.setPen(QPen(chart::view::ColorRefColour(overlayColours_.LITYW), 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(QPoint(slot.x, slot.y), radius, radius);
            painter.setPen(QPen(Qt::black, 1));
            painter.drawEllipse(QPoint(slot.x, slot.y), radius + 2, radius + 2);
        }
    }
    const bool full = c.GetBool(display::cfg::kFullLightLines);
    for (const display::LightOnScreen& light : lights_) {
        if (full && light.limit1 != light.limit2) {
            DrawLimitLine(painter, light, light.limit1, 1, 0);
            DrawLimitLine(painter, light, light.limit2, -1, 0);
        }
        if (check.leadSectorsOn && light.active && display::IsNarrowLeadSector(light)) {
            DrawLimitLine(painter, light, light.limit1, 1, light.colour);
            DrawLimitLine(painter, light, light.limit2, -1, light.colour);
        }
    }
    // The active lights' markers, lit in their rhythm.
    painter.setBrush(Qt::NoBrush);
    for (const display::LightOnScreen& light : lights_) {
        if (!light.markerShown) continue;
        const uint32_t colour = light.colour == 1   ? overlayColours_.LITRD
                                : light.colour == 3 ? overlayColours_.LITGN
                                : light.colour == 4 ? overlayColours_.LITYW
                                                    : overlayColours_.CHMGD;
        painter.setPen(QPen(chart::view::ColorRefColour(colour), 6));
        painter.drawEllipse(QRect(QPoint(light.x - 4, light.y - 5), QPoint(light.x + 5, light.y + 4)));
    }
    if (hoveredLight_ >= 0 && static_cast<size_t>(hoveredLight_) < lights_.size())
        DrawLightLabel(painter, lights_[static_cast<size_t>(hoveredLight_)]);
    painter.restore();
}

}  // namespace pelvo3
