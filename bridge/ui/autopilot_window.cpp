#include "bridge/ui/autopilot_window.h"

#include <QLabel>
#include <QPainter>

#include "bridge/skin_art.h"
#include "bridge/skin_pack.h"
#include "bridge/ui/conning_window.h"
#include "bridge/window_shape.h"
#include "platform/instruments/instruments.h"

namespace bridge::ui {
namespace {

instruments::DigitalDisplay* Digits(QWidget* parent, int y, int precision, const char* units) {
    auto* d = new instruments::DigitalDisplay(parent);
    d->setGeometry(10, y, 117, 36);
    d->SetPixelSize(28);
    d->SetPrecision(precision);
    d->SetUnits(QString::fromUtf8(units));
    return d;
}

QLabel* Caption(QWidget* parent, const char* text, int y) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(12, y, 113, 16);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

}  // namespace

AutopilotWindow::AutopilotWindow(AutopilotPanel& panel, std::filesystem::path pack, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      panel_(panel),
      pack_(std::move(pack)) {
    setObjectName("APForm");
    setFixedSize(137, 370);
    QImage mask;
    if (LoadSkinImage(&mask, pack_, kPilotMask) == kSkinFound) {
        const QRegion region = MaskRegion(mask);
        if (!region.isEmpty()) setMask(region);
    }
    Caption(this, "Heading", 14);
    heading_ = Digits(this, 30, 1, "\u00B0");
    Caption(this, "Set Course", 72);
    setCourse_ = Digits(this, 88, 0, "\u00B0");
    knob_ = new instruments::Knob(-60, 60, this);
    knob_->setGeometry(33, 128, 72, 72);
    port_ = new instruments::LedArrow(instruments::LedArrow::kLeft, this);
    port_->setGeometry(10, 150, 22, 28);
    stbd_ = new instruments::LedArrow(instruments::LedArrow::kRight, this);
    stbd_->setGeometry(106, 150, 22, 28);
    Caption(this, "Set ROT", 212);
    setRot_ = Digits(this, 228, 0, "\u00B0/m");
    slider_ = new instruments::Slider(0, 100, this);
    slider_->setGeometry(12, 276, 113, 40);

    connect(knob_, &instruments::Knob::positionChanged, this, [this](int p) {
        panel_.SetKnob(p);
        Refresh();
    });
    connect(knob_, &instruments::Knob::pressed, this, [this] { panel_.KnobHeld(true); });
    connect(knob_, &instruments::Knob::released, this, [this] { panel_.KnobHeld(false); });
    connect(stbd_, &instruments::LedArrow::pressed, this, [this] {
        panel_.LampDown(+1);
        repeatStbd_.start();
        Refresh();
    });
    connect(port_, &instruments::LedArrow::pressed, this, [this] {
        panel_.LampDown(-1);
        repeatPort_.start();
        Refresh();
    });
    connect(stbd_, &instruments::LedArrow::released, this, [this] {
        repeatStbd_.stop();
        panel_.LampUp();
    });
    connect(port_, &instruments::LedArrow::released, this, [this] {
        repeatPort_.stop();
        panel_.LampUp();
    });
    connect(slider_, &instruments::Slider::positionChanged, this, [this](int p) {
        panel_.SetSlider(p);
        Refresh();
    });
    connect(slider_, &instruments::Slider::pressed, this, [this] { panel_.SliderHeld(true); });
    connect(slider_, &instruments::Slider::changeFinished, this, [this] {
        panel_.SliderHeld(false);
        panel_.SlideFinished();
        Refresh();
    });
    tick_.setInterval(100);
    repeatStbd_.setInterval(400);
    repeatPort_.setInterval(400);
    connect(&tick_, &QTimer::timeout, this, [this] {
        panel_.Tick100();
        if (knob_->Position() != panel_.knob) knob_->SetPosition(panel_.knob);
        Refresh();
    });
    connect(&repeatStbd_, &QTimer::timeout, this, [this] { panel_.LampRepeat(+1); });
    connect(&repeatPort_, &QTimer::timeout, this, [this] { panel_.LampRepeat(-1); });
    tick_.start();
    ApplyLook(0);
}

void AutopilotWindow::ApplyLook(int scheme) {
    scheme_ = scheme;
    LoadSkinImage(&face_, pack_, scheme == 1 || scheme == 2 ? kPilotNight : kPilotDay);
    value_ = ScaledValueColour(scheme == 1 ? 7 : scheme == 2 ? 6 : 10);
    indicator_ = scheme == 0 ? QColor(0, 255, 0) : QColor(0, 140, 0);
    alert_ = scheme == 0 ? QColor(255, 0, 0) : QColor(160, 0, 0);
    heading_->SetColour(value_);
    const QColor label = scheme == 0 ? QColor(0, 0, 0) : scheme == 1 ? QColor(0xCE, 0x67, 0x00) : QColor(0xFF, 0x80, 0x40);
    for (QLabel* l : findChildren<QLabel*>()) l->setStyleSheet(QString("color: %1; background: transparent;").arg(label.name()));
    Refresh();
    update();
}

void AutopilotWindow::SetHeading(double heading) { heading_->SetValue(heading); }

void AutopilotWindow::Refresh() {
    auto colour = [this](PilotDigits d) { return d == PilotDigits::kIndicator ? indicator_ : d == PilotDigits::kAlert ? alert_ : value_; };
    setCourse_->SetColour(colour(panel_.courseDigits));
    setCourse_->SetValue(panel_.shownCourse);
    setRot_->SetColour(colour(panel_.rotDigits));
    setRot_->SetValue(panel_.shownRot);
    knob_->SetIndicatorColours(indicator_, panel_.knobInactiveRed ? QColor(255, 0, 0) : value_);
    if (slider_->Position() != panel_.slider) {
        QSignalBlocker block(slider_);
        slider_->SetPosition(panel_.slider);
    }
    if (slider_->Maximum() != panel_.sliderMaximum) slider_->SetMaximum(panel_.sliderMaximum);
}

void AutopilotWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!face_.isNull())
        p.drawImage(0, 0, face_);
    else
        p.fillRect(rect(), QColor(192, 192, 192));
}

void AutopilotWindow::showEvent(QShowEvent* e) {
    panel_.visible = true;
    QWidget::showEvent(e);
}

void AutopilotWindow::hideEvent(QHideEvent* e) {
    panel_.visible = false;
    QWidget::hideEvent(e);
}

}  // namespace bridge::ui
