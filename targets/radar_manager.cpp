#include "targets/radar_manager.h"

#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace targets {

namespace {

constexpr double kPi = 3.14159265358979323846;

int ConnectionEvent(radar::Connection state) { return static_cast<int>(state); }

}  // namespace

RadarManager3::RadarManager3(SourceFactory makeSource) : makeSource_(std::move(makeSource)) {
    heading_ = std::nan("");
}

RadarManager3::~RadarManager3() { Stop(); }

void RadarManager3::SetAdjustment(int slot, double headingAlignDeg, double rangeOffset) {
    if (slot < 0 || slot >= kSlots) return;
    std::lock_guard<std::mutex> guard(lock_);
    if (std::isfinite(headingAlignDeg)) slots_[static_cast<size_t>(slot)].alignDeg = headingAlignDeg;
    if (std::isfinite(rangeOffset)) slots_[static_cast<size_t>(slot)].rangeOffset = rangeOffset;
}

bool RadarManager3::SetSource(int slot, int sourceNumber) {
    if (slot < 0 || slot >= kSlots || sourceNumber < radar::kFirstSource || sourceNumber > radar::kLastSource)
        return false;
    Slot& s = slots_[static_cast<size_t>(slot)];
    if (s.source == sourceNumber) return true;
    s.source = sourceNumber;
    if (shown_ && running_ == slot) Connect();
    return true;
}

int RadarManager3::Source(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)].source : 0;
}
double RadarManager3::HeadingAlignment(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)].alignDeg : 0;
}
double RadarManager3::RangeOffset(int slot) const {
    return slot >= 0 && slot < kSlots ? slots_[static_cast<size_t>(slot)].rangeOffset : 0;
}

void RadarManager3::Event(int event, long v1, long v2, const std::string& text) {
    if (eventCallback) eventCallback(event, v1, v2, 0, text);
}

void RadarManager3::Connect() {
    if (source_) source_->Disconnect();
    source_.reset();
    {
        std::lock_guard<std::mutex> guard(lock_);
        picture_ = {};
        echo_ = QImage();
    }
    const int number = slots_[static_cast<size_t>(running_)].source;
    if (makeSource_) source_ = makeSource_(running_, number);
    if (!source_) {
        Event(radarevent::kCouldNotConnect, 0, 0, radar::SourceName(number));
        return;
    }
    source_->SetRange(requestedRange_);
    radar::Callbacks callbacks;
    callbacks.connection = [this](radar::Connection state, long v1, long v2, const std::string& text) {
        Event(ConnectionEvent(state), v1, v2, text);
    };
    callbacks.echo = [this](const radar::Picture& picture) { TakePicture(picture); };
    source_->Connect(std::move(callbacks));
}

void RadarManager3::StartOverlay(int slot, const std::string& /*text*/) {
    if (slot < 0 || slot >= kSlots) slot = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        running_ = slot;
    }
    shown_ = true;
    pictures_ = 0;
    Connect();
}

void RadarManager3::Stop() {
    if (source_) source_->Disconnect();
    source_.reset();
    shown_ = false;
    std::lock_guard<std::mutex> guard(lock_);
    running_ = -1;
    picture_ = {};
    echo_ = QImage();
    underlay_ = QImage();
    background_ = QImage();
}

bool RadarManager3::Connected() const { return source_ && source_->Connected(); }

void RadarManager3::SetHeading(double radians) {
    if (!std::isfinite(radians)) return;
    std::lock_guard<std::mutex> guard(lock_);
    heading_ = radians;
}

void RadarManager3::Turn() {
    if (shown_ && source_) source_->Turn();
}

double RadarManager3::RangeNm() const {
    std::lock_guard<std::mutex> guard(lock_);
    return picture_.rangeNm;
}

void RadarManager3::SetRange(double rangeNm) {
    if (!std::isfinite(rangeNm) || rangeNm <= 0) return;
    requestedRange_ = rangeNm;
    if (source_) source_->SetRange(rangeNm);
}

void RadarManager3::TakePicture(const radar::Picture& picture) {
    if (picture.spokes <= 0 || picture.bins <= 0 ||
        picture.levels.size() != static_cast<size_t>(picture.spokes) * static_cast<size_t>(picture.bins))
        return;  // a malformed picture is dropped; the last good one stays
    std::lock_guard<std::mutex> guard(lock_);
    picture_ = picture;
    ++pictures_;
    RebuildImage();
}

QColor RadarManager3::EchoColour() const {
    if (redEchoes_) return QColor(255, 0, 0);
    return highlight_ ? highlight_colour_ : normal_;
}

void RadarManager3::UpdateColours(QColor normal, QColor highlight) {
    normal_ = normal;
    highlight_colour_ = highlight;
    std::lock_guard<std::mutex> guard(lock_);
    RebuildImage();
}

void RadarManager3::SetHighlightColours(bool on) {
    highlight_ = on;
    std::lock_guard<std::mutex> guard(lock_);
    RebuildImage();
}

void RadarManager3::SetRedEchoes(bool on) {
    redEchoes_ = on;
    std::lock_guard<std::mutex> guard(lock_);
    RebuildImage();
}

void RadarManager3::SetEchoLevel(float level) {
    if (!std::isfinite(level)) return;
    level_ = std::clamp(level, 0.0f, 1.0f);
    std::lock_guard<std::mutex> guard(lock_);
    RebuildImage();
}

int RadarManager3::EchoCells() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(std::count_if(picture_.levels.begin(), picture_.levels.end(), [](uint8_t v) { return v > 0; }));
}

// Under lock_: the picture as a square image, spoke 0 up, the antenna at
// the centre, one pixel per bin of radius.
void RadarManager3::RebuildImage() {
    if (picture_.levels.empty()) {
        echo_ = QImage();
        return;
    }
    const int bins = picture_.bins;
    const int size = 2 * bins;
    echo_ = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
    echo_.fill(Qt::transparent);
    const QColor colour = EchoColour();
    for (int y = 0; y < size; ++y) {
        auto* line = reinterpret_cast<QRgb*>(echo_.scanLine(y));
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - bins, dy = bins - (y + 0.5);
            const double r = std::hypot(dx, dy);
            if (r >= bins) continue;
            double a = std::atan2(dx, dy);
            if (a < 0) a += 2 * kPi;
            const int spoke = std::min(picture_.spokes - 1, static_cast<int>(a * picture_.spokes / (2 * kPi)));
            const uint8_t v = picture_.At(spoke, static_cast<int>(r));
            if (v == 0) continue;
            const int alpha = static_cast<int>(v * level_);
            line[x] = qPremultiply(qRgba(colour.red(), colour.green(), colour.blue(), alpha));
        }
    }
}

void RadarManager3::RenderEcho(QPainter& painter, const ToScreen& toScreen) const {
    std::lock_guard<std::mutex> guard(lock_);
    RenderEchoLocked(painter, toScreen);
}

void RadarManager3::PrepareOverlay(QPainter& dc, const ToScreen& toScreen) {
    if (!shown_) {
        RenderEcho(dc, toScreen);
        return;
    }
    auto* image = dynamic_cast<QImage*>(dc.device());
    if (!image) return;
    std::lock_guard<std::mutex> guard(lock_);
    underlay_ = image->copy();
    underlays_.fetch_add(1);
}

void RadarManager3::GrabChartBackground(const QImage& front) {
    if (!shown_) return;
    restartRendering = true;
    std::lock_guard<std::mutex> guard(lock_);
    background_ = front.copy();
    backgrounds_.fetch_add(1);
}

bool RadarManager3::PaintOnScene(QImage& scene, const ToScreen& toScreen) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (background_.isNull() || background_.size() != scene.size()) return false;
    QPainter painter(&scene);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, background_);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    RenderEchoLocked(painter, toScreen);
    return true;
}

void RadarManager3::RenderEchoLocked(QPainter& painter, const ToScreen& toScreen) const {
    if (!shown_ || echo_.isNull() || !toScreen || running_ < 0) return;
    const Slot& slot = slots_[static_cast<size_t>(running_)];
    const double rangeNm = picture_.rangeNm + slot.rangeOffset / kMetresPerNauticalMile;
    if (rangeNm <= 0) return;
    QPointF antenna, north;
    GeoPoint edge;
    DirPosComputation(picture_.antenna, &edge, 0.0, rangeNm);
    if (!toScreen(picture_.antenna, &antenna) || !toScreen(edge, &north)) return;
    const QPointF v = north - antenna;
    const double radius = std::hypot(v.x(), v.y());
    if (radius < 1) return;
    const double northDeg = std::atan2(v.x(), -v.y()) * 180.0 / kPi;
    const double headingDeg = std::isfinite(heading_) ? heading_ * 180.0 / kPi : picture_.headingDeg;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.translate(antenna);
    painter.rotate(northDeg + headingDeg + slot.alignDeg);
    painter.scale(radius / picture_.bins, radius / picture_.bins);
    painter.drawImage(QPointF(-picture_.bins, -picture_.bins), echo_);
    painter.restore();
}

}  // namespace targets
