#include "bridge/ui/conning_window.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "bridge/conning_motion.h"
#include "bridge/skin_art.h"
#include "bridge/skin_pack.h"
#include "bridge/window_shape.h"
#include "platform/instruments/instruments.h"
#include "shell/common/colour.h"

namespace bridge::ui {
namespace {

using instruments::DigitalDisplay;
using instruments::LedArrow;

QColor FromBgr(uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

int Step(int scheme) { return scheme == 1 ? 6 : scheme == 2 ? 5 : 10; }

DigitalDisplay* Digits(QWidget* parent, int x, int y, int w, int h, int px, int precision, const char* units) {
    auto* d = new DigitalDisplay(parent);
    d->setGeometry(x, y, w, h);
    d->SetPixelSize(px);
    d->SetPrecision(precision);
    d->SetUnits(QString::fromUtf8(units));
    return d;
}

QLabel* Label(QWidget* parent, const char* text, int x, int y) {
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    l->setStyleSheet("color: #c0c0c0; background: transparent;");
    return l;
}

}  // namespace

QColor ScaledValueColour(int step) {
    const float k = step * 0.1f;
    return FromBgr(shell::common::ScaleRgb(0x88DDDD, k, k, k));
}

QColor ConningValueColour(int scheme) { return ScaledValueColour(Step(scheme)); }

ConningWindow::ConningWindow(AnchorWatch& watch, std::filesystem::path pack, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      watch_(watch),
      pack_(std::move(pack)) {
    setObjectName("DockingForm");
    setWindowTitle("Docking conning");
    setFixedSize(280, 553);
    QImage mask;
    if (LoadSkinImage(&mask, pack_, kConningMask) == kSkinFound) {
        const QRegion region = MaskRegion(mask);
        if (!region.isEmpty()) setMask(region);
    }
    label1_ = Label(this, "HDT", 122, 30);
    hdt_ = Digits(this, 40, 54, 180, 50, 45, 1, "\u00B0");
    transBow_ = Digits(this, 76, 106, 110, 40, 45, 1, "");
    portBow_ = new LedArrow(LedArrow::kLeft, this);
    portBow_->setGeometry(38, 110, 40, 30);
    stbdBow_ = new LedArrow(LedArrow::kRight, this);
    stbdBow_->setGeometry(197, 110, 40, 30);
    gauge_ = new instruments::Gauge(320, this);
    gauge_->setGeometry(18, 144, 244, 150);
    gauge_->SetLabel("ROT");
    rot_ = Digits(this, 64, 244, 130, 40, 32, 0, "\u00B0");
    arrow_ = new instruments::RotationDisplay(this);
    arrow_->setGeometry(106, 300, 64, 64);
    arrow_->setToolTip("Click to toggle True / Relative");
    label2_ = Label(this, "T", 182, 370);
    wind_ = Digits(this, 60, 374, 150, 30, 19, 1, " m/s");
    wind_->setToolTip("Click to toggle m/s / knots / Beaufort");
    backward_ = new LedArrow(LedArrow::kDown, this);
    backward_->setGeometry(38, 408, 30, 40);
    forward_ = new LedArrow(LedArrow::kUp, this);
    forward_->setGeometry(214, 408, 30, 40);
    sogDigits_ = Digits(this, 70, 408, 130, 56, 53, 1, "");
    transStern_ = Digits(this, 76, 472, 110, 40, 45, 1, "");
    portStern_ = new LedArrow(LedArrow::kLeft, this);
    portStern_->setGeometry(38, 478, 40, 30);
    stbdStern_ = new LedArrow(LedArrow::kRight, this);
    stbdStern_->setGeometry(197, 478, 40, 30);

    // Anchor-watch page.
    plot_ = new QLabel(this);
    plot_->setGeometry(24, 150, 233, 233);
    drift_ = Digits(this, 24, 406, 60, 24, 19, 0, "");
    range_ = Digits(this, 204, 406, 50, 24, 19, 0, "");
    label3_ = Label(this, "Drag(m)       Wind     Circle(m)", 24, 386);
    rangeSlider_ = new instruments::Slider(1, 100, this);
    rangeSlider_->setGeometry(150, 434, 110, 30);
    mode_ = new QCheckBox("Anchor watch", this);
    mode_->move(24, 435);
    move_ = new QPushButton("Move", this);
    move_->setCheckable(true);
    move_->move(24, 466);
    clear_ = new QPushButton("Clear", this);
    clear_->move(24, 500);

    // Transit page.
    transit_ = new QWidget(this);
    transit_->setGeometry(0, 0, 280, 553);
    transit_->setAttribute(Qt::WA_TranslucentBackground);
    Label(transit_, "ROT (\u00B0/min)", 97, 34);
    tRot_ = Digits(transit_, 64, 54, 150, 44, 32, 0, "");
    Label(transit_, "HDG", 73, 108);
    tHdg_ = Digits(transit_, 22, 128, 110, 44, 32, 1, "\u00B0");
    Label(transit_, "STW (kn)", 173, 108);
    tStw_ = Digits(transit_, 150, 128, 100, 44, 32, 1, "");
    Label(transit_, "COG", 73, 178);
    tCog_ = Digits(transit_, 22, 198, 110, 44, 32, 1, "\u00B0");
    Label(transit_, "SOG (kn)", 174, 178);
    tSog_ = Digits(transit_, 150, 198, 100, 44, 32, 1, "");
    // The route section, between its two lines.
    routeSection_ = new QWidget(transit_);
    routeSection_->setGeometry(0, 250, 280, 290);
    routeSection_->setAttribute(Qt::WA_TranslucentBackground);
    auto line = [this](int y) {
        auto* l = new QFrame(routeSection_);
        l->setFrameShape(QFrame::HLine);
        l->setGeometry(22, y - 250, 238, 2);
    };
    line(256);
    line(476);
    auto centred = [this](int y, int h) {
        auto* l = new QLabel(routeSection_);
        l->setGeometry(22, y - 250, 238, h);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet("color: #c0c0c0; background: transparent;");
        return l;
    };
    auto value = [this](int x, int y) {
        auto* l = new QLabel(routeSection_);
        l->setGeometry(x, y - 250, 177, 36);
        QFont f("Arial");
        f.setPixelSize(32);
        l->setFont(f);
        l->setStyleSheet("background: transparent;");
        return l;
    };
    auto caption = [this](const char* text, int x, int y) {
        auto* l = Label(routeSection_, text, x, y - 250);
        l->resize(45, 20);
        return l;
    };
    routeWp_ = centred(266, 20);
    routeName_ = centred(287, 20);
    caption("CTS", 36, 331);
    routeCts_ = value(83, 315);
    routeTtgLbl_ = caption("TTG", 37, 369);
    routeTtg_ = value(83, 364);
    routeTurnLbl_ = caption("Turn", 36, 404);
    routeTurn_ = value(83, 399);
    caption("CTS2", 36, 440);
    routeCts2_ = value(83, 434);
    routeEtaLbl_ = centred(483, 20);
    routeEta_ = value(66, 503);
    routeSection_->hide();

    connect(arrow_, &instruments::RotationDisplay::clicked, this, [this] { ToggleWind(); });
    connect(wind_, &DigitalDisplay::clicked, this, [this] { StepWindUnit(); });
    connect(range_, &DigitalDisplay::clicked, this, [this] { StepWindUnit(); });
    connect(mode_, &QCheckBox::clicked, this, [this](bool on) {
        watch_.SetOn(on, shipAnchorPoint ? shipAnchorPoint() : GeoPoint{});
        move_->setEnabled(watch_.mode != 0);
        if (anchorChanged) anchorChanged();
        Show(last_);
    });
    connect(rangeSlider_, &instruments::Slider::positionChanged, this, [this](int p) {
        watch_.SetRange(p);
        if (anchorChanged) anchorChanged();
        Show(last_);
    });
    connect(clear_, &QPushButton::clicked, this, [this] {
        watch_.Clear();
        Show(last_);
    });
    rangeSlider_->SetPosition(watch_.range);
    mode_->setChecked(watch_.mode != 0);
    move_->setEnabled(watch_.mode != 0);
    ApplyLook(0);
    Layout();
}

void ConningWindow::ApplyLook(int scheme) {
    if (scheme == scheme_) return;
    scheme_ = scheme;
    LoadSkinImage(&face_, pack_, scheme == 1 || scheme == 2 ? kConningNight : kConningDay);
    const QColor value = ConningValueColour(scheme);
    for (DigitalDisplay* d : {hdt_, transBow_, transStern_, rot_, wind_, sogDigits_, drift_, range_, tHdg_, tStw_,
                              tCog_, tSog_, tRot_})
        d->SetColour(value);
    const QColor indicator = scheme == 0 ? QColor(0, 255, 0) : QColor(0, 140, 0);
    for (LedArrow* l : {portBow_, stbdBow_, portStern_, stbdStern_, backward_, forward_})
        l->SetColours(indicator, QColor(50, 50, 60));
    rangeSlider_->SetPointerColour(indicator);
    const float k = Step(scheme) * 0.1f;
    watch_.colours.gauge = FromBgr(shell::common::ScaleRgb(0x27C29C, k, k, k));
    update();
}

void ConningWindow::Layout() {
    const bool anchor = !conningMode, docking = conningMode && !transitPage, transit = conningMode && transitPage;
    for (QWidget* w : std::initializer_list<QWidget*>{plot_, drift_, range_, rangeSlider_, mode_, move_, clear_, label3_})
        w->setVisible(anchor);
    for (QWidget* w : std::initializer_list<QWidget*>{portBow_, stbdBow_, portStern_, stbdStern_, backward_, forward_,
                                                      transBow_, transStern_, sogDigits_, rot_, gauge_})
        w->setVisible(docking);
    for (QWidget* w : std::initializer_list<QWidget*>{hdt_, arrow_, wind_, label1_, label2_}) w->setVisible(!transit);
    transit_->setVisible(transit);
    label1_->move(122, anchor ? 50 : 30);
    hdt_->move(40, anchor ? 74 : 54);
    // On the anchor page the arrow stands in the row of the drift and the
    // circle, as small as their digits, clear of the watch's switch below.
    arrow_->setGeometry(anchor ? QRect(124, 406, 28, 28) : QRect(106, 300, 64, 64));
    label2_->move(182, anchor ? 480 : 370);
    wind_->move(60, anchor ? 484 : 374);
    if (conningMode) ReleaseMove();
}

bool ConningWindow::MoveDown() const { return move_->isChecked() && move_->isEnabled(); }

void ConningWindow::ReleaseMove() {
    move_->setChecked(false);
    watch_.anchorPicked = false;
}

void ConningWindow::hideEvent(QHideEvent* e) {
    ReleaseMove();
    userPlaced = false;
    QWidget::hideEvent(e);
}

void ConningWindow::SetAnchorMode(bool anchorWatch) {
    conningMode = !anchorWatch;
    Layout();
    Show(last_);
}

void ConningWindow::TogglePage() {
    if (!conningMode) return;
    transitPage = !transitPage;
    Layout();
    Show(last_);
}

void ConningWindow::ToggleWind() {
    relativeWind = !relativeWind;
    label2_->setText(relativeWind ? "R" : "T");
    Show(last_);
}

void ConningWindow::StepWindUnit() {
    windUnit = (windUnit + 1) % 3;
    wind_->SetUnits(windUnit == 0 ? " m/s" : windUnit == 1 ? " kn" : " B");
    Show(last_);
}

QString ConningWindow::HeadingCaption() const { return label1_->text(); }

double ConningWindow::ShownWind() const { return wind_->Value(); }

void ConningWindow::Show(const ConningValues& v) {
    last_ = v;
    ApplyLook(v.scheme);
    label1_->setText(v.headingFresh ? "HDT" : "COG");
    hdt_->SetValue(v.headingFresh ? v.trueHeading : v.cog);
    transBow_->SetValue(std::abs(v.bow));
    transStern_->SetValue(std::abs(v.stern));
    sogDigits_->SetValue(std::abs(v.along));
    const uint32_t bits = ConningStatusWord(0, v.along, v.bow, v.stern, false, 0, 0);
    forward_->SetLit(bits & kConningAhead);
    backward_->SetLit(bits & kConningAstern);
    stbdBow_->SetLit(bits & kConningBowStbd);
    portBow_->SetLit(bits & kConningBowPort);
    stbdStern_->SetLit(bits & kConningSternStbd);
    portStern_->SetLit(bits & kConningSternPort);
    const double rot = v.headingRot.value_or(0);
    gauge_->SetSection(rot > 0 ? 0 : rot, rot > 0 ? rot : 0, watch_.colours.gauge);
    rot_->SetBlackened(!v.headingRot);
    rot_->SetValue(rot);
    const double speed = relativeWind ? v.relativeWindSpeed : v.trueWindSpeed;
    const double shown = WindInUnit(speed, windUnit);
    wind_->SetPrecision(shown < 10 ? 1 : 0);
    wind_->SetValue(shown);
    // The arrow's picture follows the true wind's class whatever is shown, and the scheme.
    const int windClass = WindClass(v.trueWindSpeed), arrowScheme = std::clamp(v.scheme, 0, 2);
    if (windClass != windClass_ || arrowScheme != arrowScheme_) {
        windClass_ = windClass;
        arrowScheme_ = arrowScheme;
        arrow_->SetPicture(WindArrowPicture(windClass, arrowScheme));
    }
    arrow_->SetAngle(WindArrowAngle(relativeWind, v.relativeWindAngle, v.heading, v.trueWindDirection));
    tHdg_->setVisible(v.headingFresh);
    tHdg_->SetValue(v.trueHeading);
    tStw_->setVisible(v.waterSpeedFresh);
    tStw_->SetValue(v.waterSpeed);
    tCog_->SetValue(v.cog);
    tSog_->SetValue(v.sog);
    tRot_->SetValue(rot);
    drift_->SetValue(watch_.driftMetres);
    range_->SetValue(watch_.range * 10);
    plot_->setPixmap(QPixmap::fromImage(watch_.Plot()));
    mode_->setChecked(watch_.mode != 0);
}

void ConningWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!face_.isNull())
        p.drawImage(0, 0, face_);
    else
        p.fillRect(rect(), QColor(36, 42, 56));
}

void ConningWindow::ShowRoute(const ConningRoute& r) {
    route_ = r;
    routeSection_->setVisible(r.shown);
    if (!r.shown) return;
    const QColor colour = ConningValueColour(last_.scheme);
    const QString style = QString("color: %1; background: transparent;").arg(colour.name());
    for (QLabel* l : {routeCts_, routeTtg_, routeTurn_, routeCts2_, routeEta_}) l->setStyleSheet(style);
    routeWp_->setText(r.waypoint);
    routeName_->setText(r.name);
    routeCts_->setText(r.cts + QString::fromUtf8("\u00B0"));
    routeTtgLbl_->setText(showDtg ? "DTG" : "TTG");
    routeTtg_->setText(showDtg ? r.dtg + " NM" : r.ttg);
    routeTurnLbl_->setText(showRouteRot ? "ROT" : "Turn");
    routeTurn_->setText(showRouteRot ? r.rot + QString::fromUtf8(" \u00B0/min") : r.turn + " NM");
    routeCts2_->setText(r.cts2);
    routeEtaLbl_->setText(r.etaLabel);
    routeEta_->setText(r.eta);
}

void ConningWindow::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressGlobal_ = e->globalPosition().toPoint();
    pressPos_ = pos();
    dragged_ = false;
}

void ConningWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!pressGlobal_) return;
    const QPoint delta = e->globalPosition().toPoint() - *pressGlobal_;
    if (!dragged_ && delta.manhattanLength() < 4) return;  // a shaky click is still a click
    dragged_ = true;
    userPlaced = true;
    move(pressPos_ + delta);
}

void ConningWindow::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressGlobal_) return;
    pressGlobal_.reset();
    if (!dragged_) Click(e->position().toPoint());
}

void ConningWindow::keyPressEvent(QKeyEvent* e) {
    // F4 closes the window; other keys belong to the main window.
    if (e->key() == Qt::Key_F4 && e->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    e->ignore();
}

void ConningWindow::Click(QPoint at) {
    // On the transit page a click on the route's TTG or Turn value swaps what it shows.
    if (conningMode && transitPage && route_.shown) {
        const QPoint p = routeSection_->mapFrom(this, at);
        if (routeTtg_->geometry().contains(p) || routeTtgLbl_->geometry().contains(p)) {
            showDtg = !showDtg;
            ShowRoute(route_);
            return;
        }
        if (routeTurn_->geometry().contains(p) || routeTurnLbl_->geometry().contains(p)) {
            showRouteRot = !showRouteRot;
            ShowRoute(route_);
            return;
        }
        if (routeEta_->geometry().contains(p)) {
            etaShowsStg = !etaShowsStg;
            if (etaShowsStgChanged) etaShowsStgChanged(etaShowsStg);
            return;
        }
    }
    TogglePage();
}

}  // namespace bridge::ui
