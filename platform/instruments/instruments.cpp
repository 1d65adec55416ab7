#include "platform/instruments/instruments.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace instruments {

// ---- DigitalDisplay ---------------------------------------------------------

DigitalDisplay::DigitalDisplay(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TranslucentBackground); }

void DigitalDisplay::SetValue(double v) {
    if (v == value_) return;
    value_ = v;
    update();
}
void DigitalDisplay::SetPrecision(int d) {
    precision_ = std::max(0, d);
    update();
}
void DigitalDisplay::SetUnits(const QString& u) {
    units_ = u;
    update();
}
void DigitalDisplay::SetColour(const QColor& c) {
    colour_ = c;
    update();
}
void DigitalDisplay::SetPixelSize(int px) {
    pixelSize_ = px;
    update();
}
void DigitalDisplay::SetBlackened(bool on) {
    blackened_ = on;
    update();
}

QString DigitalDisplay::Text() const { return QString::number(value_, 'f', precision_) + units_; }

void DigitalDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QFont f("Arial");
    f.setPixelSize(pixelSize_);
    p.setFont(f);
    p.setPen(blackened_ ? QColor(Qt::black) : colour_);
    p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, Text());
}

void DigitalDisplay::mousePressEvent(QMouseEvent*) { emit clicked(); }

// ---- LedArrow ---------------------------------------------------------------

LedArrow::LedArrow(Direction d, QWidget* parent) : QWidget(parent), direction_(d) {}

void LedArrow::SetLit(bool lit) {
    if (lit == lit_) return;
    lit_ = lit;
    update();
}

void LedArrow::SetColours(const QColor& lit, const QColor& dark) {
    litColour_ = lit;
    darkColour_ = dark;
    update();
}

void LedArrow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPolygonF arrow;
    switch (direction_) {
    case kLeft: arrow << QPointF(r.left(), r.center().y()) << r.topRight() << r.bottomRight(); break;
    case kRight: arrow << QPointF(r.right(), r.center().y()) << r.topLeft() << r.bottomLeft(); break;
    case kUp: arrow << QPointF(r.center().x(), r.top()) << r.bottomLeft() << r.bottomRight(); break;
    case kDown: arrow << QPointF(r.center().x(), r.bottom()) << r.topLeft() << r.topRight(); break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(lit_ ? litColour_ : darkColour_);
    p.drawPolygon(arrow);
}

void LedArrow::mousePressEvent(QMouseEvent*) { emit pressed(); }
void LedArrow::mouseReleaseEvent(QMouseEvent*) { emit released(); }

// ---- Knob -------------------------------------------------------------------

Knob::Knob(int minimum, int maximum, QWidget* parent) : QWidget(parent), minimum_(minimum), maximum_(maximum) {}

void Knob::SetPosition(int position) {
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_) return;
    position_ = position;
    update();
    emit positionChanged(position_);
}

void Knob::SetIndicatorColours(const QColor& active, const QColor& inactive) {
    active_ = active;
    inactive_ = inactive;
    update();
}

int Knob::PositionAt(QPoint pt) const {
    // 300 degrees of travel, the minimum at the lower left.
    const QPointF c = QRectF(rect()).center();
    double a = std::atan2(pt.x() - c.x(), -(pt.y() - c.y())) * 180 / M_PI;  // 0 up, clockwise
    a = std::clamp(a, -150.0, 150.0);
    return static_cast<int>(std::lround(minimum_ + (a + 150) / 300 * (maximum_ - minimum_)));
}

void Knob::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 4;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    QRadialGradient g(r.center(), d / 2.0, r.topLeft());
    g.setColorAt(0, QColor(190, 190, 200));
    g.setColorAt(1, QColor(70, 72, 80));
    p.setBrush(g);
    p.setPen(QPen(QColor(30, 30, 30), 1));
    p.drawEllipse(r);
    const double frac = maximum_ > minimum_ ? double(position_ - minimum_) / (maximum_ - minimum_) : 0.5;
    const double a = (-150 + frac * 300) * M_PI / 180;
    const QPointF c = r.center();
    const QPointF tip(c.x() + std::sin(a) * d * 0.38, c.y() - std::cos(a) * d * 0.38);
    p.setPen(QPen(held_ ? active_ : inactive_, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() + std::sin(a) * d * 0.15, c.y() - std::cos(a) * d * 0.15), tip);
}

void Knob::wheelEvent(QWheelEvent* e) { SetPosition(position_ + (e->angleDelta().y() > 0 ? 1 : -1)); }

void Knob::mousePressEvent(QMouseEvent*) {
    held_ = true;
    emit pressed();
    update();
}

void Knob::mouseMoveEvent(QMouseEvent* e) {
    if (held_) SetPosition(PositionAt(e->position().toPoint()));
}

void Knob::mouseReleaseEvent(QMouseEvent*) {
    held_ = false;
    update();
    emit released();
}

// ---- Slider -----------------------------------------------------------------

Slider::Slider(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(minimum) {
    setFocusPolicy(Qt::StrongFocus);
}

void Slider::SetPosition(int position) {
    position = std::clamp(position, minimum_, maximum_);
    if (position == position_) return;
    position_ = position;
    update();
    emit positionChanged(position_);
}

void Slider::SetMaximum(int maximum) {
    maximum_ = std::max(maximum, minimum_);
    if (position_ > maximum_) SetPosition(maximum_);
    update();
}

void Slider::SetTicks(int major, int minor) {
    major_ = std::max(1, major);
    minor_ = std::max(0, minor);
    update();
}

void Slider::SetPointerColour(const QColor& c) {
    pointer_ = c;
    update();
}

int Slider::PositionAt(int x) const {
    const double frac = std::clamp((x - 8.0) / std::max(1, width() - 16), 0.0, 1.0);
    return static_cast<int>(std::lround(minimum_ + frac * (maximum_ - minimum_)));
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int y = height() / 2, w = width() - 16;
    p.setPen(QPen(QColor(90, 90, 90), 4));
    p.drawLine(8, y, 8 + w, y);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    const int steps = major_ * (minor_ + 1);
    for (int i = 0; i <= steps; ++i) {
        const int x = 8 + w * i / steps;
        p.drawLine(x, y + 6, x, y + (i % (minor_ + 1) == 0 ? 12 : 9));
    }
    const double frac = maximum_ > minimum_ ? double(position_ - minimum_) / (maximum_ - minimum_) : 0;
    const double px = 8 + frac * w;
    QPolygonF pointer;
    pointer << QPointF(px, y + 4) << QPointF(px - 6, y - 8) << QPointF(px + 6, y - 8);
    p.setPen(Qt::NoPen);
    p.setBrush(pointer_);
    p.drawPolygon(pointer);
}

void Slider::mousePressEvent(QMouseEvent* e) {
    held_ = true;
    emit pressed();
    SetPosition(PositionAt(static_cast<int>(e->position().x())));
}

void Slider::mouseMoveEvent(QMouseEvent* e) {
    if (held_) SetPosition(PositionAt(static_cast<int>(e->position().x())));
}

void Slider::mouseReleaseEvent(QMouseEvent*) {
    if (!held_) return;
    held_ = false;
    emit changeFinished();
}

void Slider::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
    case Qt::Key_Left: case Qt::Key_Down: step = -1; break;
    case Qt::Key_Right: case Qt::Key_Up: step = 1; break;
    case Qt::Key_PageDown: step = -10; break;
    case Qt::Key_PageUp: step = 10; break;
    default: QWidget::keyPressEvent(e); return;
    }
    SetPosition(position_ + step);
    emit changeFinished();
}

void Slider::wheelEvent(QWheelEvent* e) {
    SetPosition(position_ + (e->angleDelta().y() > 0 ? 1 : -1));
    emit changeFinished();
}

// ---- Gauge ------------------------------------------------------------------

Gauge::Gauge(double range, QWidget* parent) : QWidget(parent), range_(range) {}

void Gauge::SetSection(double from, double to, const QColor& colour) {
    from_ = std::clamp(from, -range_, range_);
    to_ = std::clamp(to, -range_, range_);
    colour_ = colour;
    update();
}

void Gauge::SetLabel(const QString& label) {
    label_ = label;
    update();
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int d = std::min(width(), height()) - 10;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    // 280 degrees from 230 (lower left) clockwise; value 0 at the top.
    auto qtAngle = [&](double v) { return 90.0 - v / range_ * 140.0; };
    p.setPen(QPen(QColor(80, 80, 80), 6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(r, static_cast<int>(qtAngle(-range_) * 16), static_cast<int>(-280 * 16));
    p.setPen(QPen(colour_, 6, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(r, static_cast<int>(qtAngle(from_) * 16), static_cast<int>((qtAngle(to_) - qtAngle(from_)) * 16));
    p.setPen(QPen(QColor(200, 200, 200), 1));
    for (int i = 0; i < 9; ++i) {
        const double a = (qtAngle(-range_ + i * range_ / 4)) * M_PI / 180;
        const QPointF c = r.center();
        p.drawLine(QPointF(c.x() + std::cos(a) * d / 2 * 0.85, c.y() - std::sin(a) * d / 2 * 0.85),
                   QPointF(c.x() + std::cos(a) * d / 2 * 0.95, c.y() - std::sin(a) * d / 2 * 0.95));
    }
    if (!label_.isEmpty()) p.drawText(r, Qt::AlignHCenter | Qt::AlignBottom, label_);
}

// ---- RotationDisplay --------------------------------------------------------

RotationDisplay::RotationDisplay(QWidget* parent) : QWidget(parent) {}

void RotationDisplay::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void RotationDisplay::SetAngle(double degrees) {
    if (degrees == angle_) return;
    angle_ = degrees;
    update();
}

void RotationDisplay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(angle_);
    if (!picture_.isNull()) {
        // A picture larger than the display is drawn to fit it.
        const double fit = std::min({1.0, width() / double(picture_.width()), height() / double(picture_.height())});
        p.scale(fit, fit);
        p.drawImage(QPointF(-picture_.width() / 2.0, -picture_.height() / 2.0), picture_);
    } else {
        QPolygonF arrow;
        const double h = std::min(width(), height()) / 2.0 - 2;
        arrow << QPointF(0, -h) << QPointF(-h / 3, h / 3) << QPointF(0, h / 6) << QPointF(h / 3, h / 3);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xEF, 0x8C, 0x00));
        p.drawPolygon(arrow);
    }
}

void RotationDisplay::mousePressEvent(QMouseEvent*) { emit clicked(); }

}  // namespace instruments
