#include "mainwindow/chart_overlay.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "chart/view/widget/frame_fingerprint.h"

namespace mainwindow {

ChartOverlay::ChartOverlay(QWidget& chartArea) : QWidget(&chartArea), chartArea_(chartArea) {
    setObjectName("ChartOverlay");
    // The chart area takes the pointer; the overlay only paints.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(chartArea.rect());
    chartArea.setMouseTracking(true);
    chartArea.installEventFilter(this);
}

ChartOverlay::~ChartOverlay() { chartArea_.removeEventFilter(this); }

void ChartOverlay::AddLayer(std::string name, int order, Painter painter) {
    std::erase_if(layers_, [&](const Layer& layer) { return layer.name == name; });
    const auto at = std::upper_bound(layers_.begin(), layers_.end(), order,
                                     [](int o, const Layer& layer) { return o < layer.order; });
    layers_.insert(at, Layer{std::move(name), order, std::move(painter)});
    update();
}

void ChartOverlay::AddPointer(std::string name, Pointer pointer) {
    std::erase_if(pointers_, [&](const auto& p) { return p.first == name; });
    pointers_.emplace_back(std::move(name), std::move(pointer));
}

void ChartOverlay::Remove(const std::string& name) {
    std::erase_if(layers_, [&](const Layer& layer) { return layer.name == name; });
    std::erase_if(pointers_, [&](const auto& p) { return p.first == name; });
}

void ChartOverlay::PaintLayers(QPainter& painter) const {
    for (const Layer& layer : layers_) {
        painter.save();
        if (layer.painter) layer.painter(painter);
        painter.restore();
    }
}

bool ChartOverlay::MouseMove(int x, int y) {
    bool changed = false;
    for (auto& [name, pointer] : pointers_)
        if (pointer.move && pointer.move(x, y)) changed = true;
    if (changed) update();
    return changed;
}

bool ChartOverlay::Click(int x, int y) {
    for (auto& [name, pointer] : pointers_) {
        if (pointer.click && pointer.click(x, y)) {
            update();
            return true;
        }
    }
    return false;
}

bool ChartOverlay::ClickPointer(const std::string& name, int x, int y) {
    const auto found = std::find_if(pointers_.begin(), pointers_.end(), [&](const auto& p) { return p.first == name; });
    if (found == pointers_.end() || !found->second.click) return false;
    // A copy: the pointer may remove itself while it handles the click.
    const auto click = found->second.click;
    if (!click(x, y)) return false;
    update();
    return true;
}

std::vector<std::string> ChartOverlay::PointerNames() const {
    std::vector<std::string> names;
    for (const auto& [name, pointer] : pointers_) names.push_back(name);
    return names;
}

uint64_t ChartOverlay::Fingerprint() const {
    chart::view::FrameFingerprint fingerprint(size(), logicalDpiY());
    {
        QPainter painter(&fingerprint);
        PaintLayers(painter);
    }
    return fingerprint.Value();
}

bool ChartOverlay::RepaintIfChanged() {
    if (shownKnown_ && Fingerprint() == shown_) return false;
    update();
    return true;
}

void ChartOverlay::paintEvent(QPaintEvent* event) {
    const uint64_t value = Fingerprint();
    QPainter painter(this);
    // A scaled screen paints the layers at its own resolution.
    if (devicePixelRatioF() != 1) {
        picture_ = QImage();
        PaintLayers(painter);
    } else {
        if (picture_.isNull() || picture_.size() != size() || value != pictureValue_) {
            if (picture_.size() != size()) picture_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
            picture_.fill(Qt::transparent);
            QPainter layers(&picture_);
            PaintLayers(layers);
            pictureValue_ = value;
        }
        painter.drawImage(0, 0, picture_);
    }
    const bool whole = QRegion(rect()).subtracted(event->region()).isEmpty();
    shownKnown_ = whole || (shownKnown_ && value == shown_);
    shown_ = value;
}

bool ChartOverlay::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &chartArea_) {
        switch (event->type()) {
            case QEvent::Resize: setGeometry(chartArea_.rect()); break;
            case QEvent::MouseMove: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                MouseMove(mouse->position().toPoint().x(), mouse->position().toPoint().y());
                break;
            }
            case QEvent::MouseButtonPress: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                if (mouse->button() == Qt::LeftButton &&
                    Click(mouse->position().toPoint().x(), mouse->position().toPoint().y()))
                    return true;
                break;
            }
            default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace mainwindow
