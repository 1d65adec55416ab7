#include "programs/pelvo3/routes/program_eta_check.h"

#include <QAbstractButton>
#include <QDateEdit>
#include <QDateTime>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "chart/view/widget/map_view_widget.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "platform/geodesy/geodesy.h"
#include "platform/win/ole_date.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "interaction/interaction_state.h"
#include "programs/pelvo3/context/program_tide_information.h"
#include "programs/pelvo3/context/program_route_monitor_control.h"
#include "routemonitor/monitor_types.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

using mainwindow::etapanel::kShip;

// A typed speed keeps its text this long before the panel writes it again.
constexpr auto kTypingHoldOff = std::chrono::milliseconds(800);

// OLE date-time <-> Qt's date and time of the entry page's pickers.
QDateTime ToQt(double dateTime) {
    win::SystemTime t;
    if (!win::DecodeDateTime(dateTime, &t)) return {};
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute));
}

double FromQt(const QDate& date, const QTime& time) {
    double value = 0;
    if (!win::EncodeDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(), 0, 0, &value))
        return 0;
    return value;
}

}  // namespace

ProgramEtaCheck::ProgramEtaCheck(ProgramContext& context, mainwindow::MainWindow& window) : context_(context), window_(window) {
    now = [] { return win::NowLocalDateTime(); };
    points = [this]() -> std::pair<int, int> {
        auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction);
        if (!interaction) return {-1, -1};
        return {interaction->State().etaCheckFrom, interaction->State().etaCheckTo};
    };
    etaAtWaypoint = [this](int waypoint) {
        return context_.tides ? static_cast<double>(context_.tides->EtaAtWaypoint(waypoint)) : 0.0;
    };
    steps_.Join(context_.steps.shown, ShownOrder::kEtaCheck, "ETA check", [this] { Start(); });
    steps_.Join(context_.steps.stop, StopOrder::kEtaCheck, "ETA check", [this] { Stop(); });
    panel_ = shell::NamedChild<QWidget*>(window, mainwindow::etapanel::kPanel);
    if (!panel_) return;
    controls_ = std::make_unique<mainwindow::QtControls>(*panel_);
    check_ = std::make_unique<mainwindow::etapanel::EtaCheck>(*controls_);
}

ProgramEtaCheck::~ProgramEtaCheck() { Stop(); }

void ProgramEtaCheck::Start() {
    if (!check_) return;
    Wire();
    second_.Attach(context_.steps.cycleSecond, CycleSecondOrder::kEtaCheck, "ETA check", [this] { SecondTick(); });
}

void ProgramEtaCheck::Stop() { second_.Detach(); }

void ProgramEtaCheck::Wire() {
    if (wired_) return;
    wired_ = true;
    panel_->installEventFilter(this);
    for (const char* page : {mainwindow::etapanel::kEtaPage, mainwindow::etapanel::kStgPage, mainwindow::etapanel::kStgTtgPage})
        if (QWidget* w = shell::NamedChild<QWidget*>(*panel_, page)) w->installEventFilter(this);
    const auto click = [this](const char* name, auto&& action) {
        if (auto* b = shell::NamedChild<QAbstractButton*>(*panel_, name))
            connect(b, &QAbstractButton::clicked, this, action);
    };
    click("btnChkStgFromFwd", [this] { check_->QuarterHour(false, true, Input()); });
    click("btnChkStgFromBack", [this] { check_->QuarterHour(false, false, Input()); });
    click("btnChkStgToFwd", [this] { check_->QuarterHour(true, true, Input()); });
    click("btnChkStgToBack", [this] { check_->QuarterHour(true, false, Input()); });
    click("btnChkStgTtgToFwd", [this] { check_->QuarterHour(true, true, Input()); });
    click("btnChkStgTtgToBack", [this] { check_->QuarterHour(true, false, Input()); });
    const auto openEntry = [this](bool departure) {
        const QDateTime start = ToQt(check_->OpenEntry(departure, Input()));
        if (auto* date = shell::NamedChild<QDateEdit*>(*panel_, "dtpChkStgSetDate")) date->setDate(start.date());
        if (auto* time = shell::NamedChild<QTimeEdit*>(*panel_, "dtpChkStgSetTime")) time->setTime(start.time());
        Refresh();
    };
    click("btnChkStgFromSet", [openEntry] { openEntry(true); });
    click("btnChkStgToSet", [openEntry] { openEntry(false); });
    click("btnChkStgTtgToSet", [openEntry] { openEntry(false); });
    click("btnChkStgSetOk", [this] {
        const auto* date = shell::NamedChild<QDateEdit*>(*panel_, "dtpChkStgSetDate");
        const auto* time = shell::NamedChild<QTimeEdit*>(*panel_, "dtpChkStgSetTime");
        if (!date || !time) return;
        const double picked = FromQt(date->date(), time->time());
        if (picked > 0) check_->EntryOk(picked, Input());
        else check_->EntryCancel(Input());
        Refresh();
    });
    click("btnChkStgSetCancel", [this] {
        check_->EntryCancel(Input());
        Refresh();
    });
    // A speed moved on its up-down computes with the new position at once;
    // the ETA speed also times the route for the tide-window panel.
    if (auto* speed = shell::NamedChild<QSpinBox*>(*panel_, mainwindow::etapanel::kSpeed))
        connect(speed, &QSpinBox::valueChanged, this, [this](int position) {
            Refresh(position, -1);
            if (context_.tides) context_.tides->UpdateWpTideWindow();
        });
    if (auto* stg = shell::NamedChild<QSpinBox*>(*panel_, mainwindow::etapanel::kStg))
        connect(stg, &QSpinBox::valueChanged, this, [this](int position) { Refresh(-1, position); });
    for (const char* name : {mainwindow::etapanel::kSpeedEdit, mainwindow::etapanel::kStgEdit})
        if (auto* edit = shell::NamedChild<QLineEdit*>(*panel_, name))
            connect(edit, &QLineEdit::textEdited, this, [this, name] { Typed(name); });
}

void ProgramEtaCheck::Typed(const char* edit) {
    window_.State().lastEditTime = std::chrono::steady_clock::now();
    check_->SpeedTyped(edit);
}

mainwindow::etapanel::CheckInput ProgramEtaCheck::Input() const {
    mainwindow::etapanel::CheckInput in;
    if (points) std::tie(in.from, in.to) = points();
    if (auto* interaction = dynamic_cast<ChartInteraction*>(context_.interaction))
        in.route.current = std::max(0, interaction->State().fromWaypoint);
    const shell::R_typ& route = context_.records.primaryRoute;
    const int count = std::clamp(route.count, 0, shell::kRouteSlots);
    in.route.legs.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) in.route.legs.push_back(route.wp[i].turnArc + route.wp[i].legLength);
    if (context_.routeMonitor) {
        const routemonitor::MonitorState& m = context_.routeMonitor->state();
        in.route.monitoring = m.monitoring;
        in.route.waypointSwitched = m.inTurn;
        if (m.monitoring) in.route.current = std::max(0, m.fromWaypoint);
    }
    const sensors::OwnShipState& own = context_.records.ownShip;
    if (own.ownPositionValid && in.route.current < count) {
        double distance = 0;
        InvPosComputation({own.ownPosition.lon, own.ownPosition.lat},
                          {route.wp[in.route.current].lon, route.wp[in.route.current].lat}, &distance, nullptr);
        in.route.distanceToCurrent = distance;
    }
    in.now = now ? now() : 0;
    in.sog = own.sog;
    in.timeZoneSteps = context_.records.settings.timeZone;
    in.etaZoneHours = context_.records.settings.wpTEta;
    in.typing = std::chrono::steady_clock::now() - window_.State().lastEditTime < kTypingHoldOff;
    return in;
}

void ProgramEtaCheck::Refresh(int speedOverride, int stgOverride) {
    if (!check_) return;
    check_->Refresh(Input(), speedOverride, stgOverride);
    if (panel_->height() == check_->Height()) return;
    const int height = check_->Height();
    panel_->resize(panel_->width(), height);
    for (const char* page : {mainwindow::etapanel::kEtaPage, mainwindow::etapanel::kStgPage, mainwindow::etapanel::kEntryPage, mainwindow::etapanel::kStgTtgPage})
        if (QWidget* w = shell::NamedChild<QWidget*>(*panel_, page)) w->resize(panel_->width(), height);
    window_.Layout().Request();
}

// The pair's start and end times: now for the own ship or a waypoint
// already passed, else the ETA at the waypoint; none without a point.
void ProgramEtaCheck::PointTimes() {
    const mainwindow::etapanel::CheckInput in = Input();
    const auto at = [&](int point) -> double {
        if (point < 0) return 0;
        if (point == kShip || point < in.route.current) return in.now;
        return etaAtWaypoint ? etaAtWaypoint(point) : 0;
    };
    check_->etd = at(in.from);
    check_->eta = at(in.to);
}

void ProgramEtaCheck::PairChanged() {
    if (!check_) return;
    const mainwindow::etapanel::CheckInput in = Input();
    from_ = in.from;
    to_ = in.to;
    if (check_->page() == mainwindow::etapanel::Page::kEntry) check_->EntryCancel(in);
    // A route taken up anew: both speeds start at its default speed.
    const shell::R_typ& route = context_.records.primaryRoute;
    if (route.routeId != 0 && route.routeId != routeId_) {
        routeId_ = route.routeId;
        for (const char* name : {mainwindow::etapanel::kSpeed, mainwindow::etapanel::kStg})
            if (auto* upDown = shell::NamedChild<QSpinBox*>(*panel_, name)) {
                const QSignalBlocker block(upDown);
                upDown->setValue(std::clamp(static_cast<int>(route.defaultSpeed), 0, 1000));
            }
    }
    PointTimes();
    if (!panel_->isHidden()) Refresh();
}

// Once the mariner stopped typing, a speed edit shows its up-down's speed
// again; an edit that had the keyboard hands it to the chart.
void ProgramEtaCheck::SyncSpeedEdits(bool typing) {
    if (typing || panel_->isHidden()) return;
    const std::pair<const char*, const char*> pairs[] = {{mainwindow::etapanel::kSpeedEdit, mainwindow::etapanel::kSpeed},
                                                         {mainwindow::etapanel::kStgEdit, mainwindow::etapanel::kStg}};
    for (const auto& [editName, upDownName] : pairs) {
        auto* edit = shell::NamedChild<QLineEdit*>(*panel_, editName);
        const auto* upDown = shell::NamedChild<QSpinBox*>(*panel_, upDownName);
        if (!edit || !upDown || !edit->isVisibleTo(panel_)) continue;
        const QString text = QString::asprintf("%.1f kn", mainwindow::etapanel::SpeedOfPosition(upDown->value()));
        if (edit->text() == text) continue;
        edit->setText(text);
        if (edit->hasFocus()) window_.ChartArea().setFocus();
    }
}

void ProgramEtaCheck::SecondTick() {
    if (!check_) return;
    const mainwindow::etapanel::CheckInput in = Input();
    if (in.from != from_ || in.to != to_) return PairChanged();
    SyncSpeedEdits(in.typing);
    if (panel_->isHidden() || context_.records.inputFlags.replayMode) return;
    win::SystemTime t;
    const int minute = win::DecodeDateTime(in.now, &t) ? t.minute : -1;
    const bool newMinute = minute != minute_;
    minute_ = minute;
    if (newMinute || in.from == kShip || in.to == kShip) Refresh();
}

bool ProgramEtaCheck::eventFilter(QObject* watched, QEvent* event) {
    if (watched == panel_) {
        if (event->type() == QEvent::Show) {
            const mainwindow::etapanel::CheckInput in = Input();
            if (in.from != from_ || in.to != to_) PairChanged();
            else Refresh();
        }
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && check_) {
        check_->PageClick(Input());
        Refresh();
        return true;
    }
    return false;
}

}  // namespace pelvo3
