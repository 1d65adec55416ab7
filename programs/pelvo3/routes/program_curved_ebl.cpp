#include "programs/pelvo3/routes/program_curved_ebl.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QSpinBox>

#include <cmath>

#include "chart/view/map_view.h"
#include "mainwindow/chart_overlay.h"
#include "mainwindow/commands/curved_ebl.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"
#include "mainwindow/main_window_layout.h"
#include "overlay/overlay_canvas.h"
#include "overlay/overlay_pass.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "routemonitor/monitor_types.h"
#include "sensors/autopilot_input.h"
#include "sensors/own_ship.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "programs/pelvo3/context/program_step_order.h"

namespace pelvo3 {

namespace {

namespace cebl = mainwindow::curvedebl;
using routeplanning::CEBLManager;

constexpr const char* kUpDowns[3] = {"udCEBLcrs", "udCEBLturn", "udCEBLdist"};
constexpr const char* kEdits[3] = {"edCEBLcrs", "edCEBLturn", "edCEBLdist"};
constexpr int kCourse = 0, kTurn = 1, kDistance = 2;
constexpr qint64 kTypingPauseMs = 800;  // an edit being typed in keeps its text this long

// Half up, as the panel's positions are rounded.
int HalfUp(double v) { return std::isfinite(v) ? static_cast<int>(std::floor(v + 0.5)) : 0; }

std::string PositionText(int which, int position) {
    if (which == kCourse) return cebl::CourseText(position);
    if (which == kTurn) return cebl::TurnText(position);
    return cebl::DistanceText(position);
}

}  // namespace

ProgramCurvedEbl::ProgramCurvedEbl(ProgramContext& context) : context_(context) {
    repaint = [this] {
        if (OverlayRepaint* overlay = context_.services.repaint) overlay->RequestOverlayRepaint();
    };
    // Its panel from [CEBL], the curve and its handles.
    steps_.Join(context_.steps.start, StartOrder::kCurvedEbl, "curved EBL", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(context_.steps.stop, StopOrder::kCurvedEbl, "curved EBL", [this] { Stop(); });
}

ProgramCurvedEbl::~ProgramCurvedEbl() { Stop(); }

void ProgramCurvedEbl::ConnectMainWindow(mainwindow::MainWindow& window) {
    window_ = &window;
    manager_.LoadSettings(context_.records.settingsFile.cebl);
    manager_.updatePanel = [this](bool hold) {
        if (hold || !panel_ || !window_) return;
        if (panel_->isVisible() != manager_.on) {
            panel_->setVisible(manager_.on);
            window_->Layout().Request();
        }
    };
    panel_ = shell::NamedChild<QWidget*>(window, "CEBLPanel");
    switch_ = shell::NamedChild<QAbstractButton*>(window, "ckCEBL");
    title_ = shell::NamedChild<QAbstractButton*>(window, "lblCEBLtop");
    for (int i = 0; i < 3; ++i) {
        upDown_[i] = shell::NamedChild<QSpinBox*>(window, kUpDowns[i]);
        edit_[i] = shell::NamedChild<QLineEdit*>(window, kEdits[i]);
        if (upDown_[i])
            connect(upDown_[i], &QSpinBox::valueChanged, this, [this, i](int p) { UpDownChanged(i, p); });
        if (edit_[i]) connect(edit_[i], &QLineEdit::textEdited, this, [this, i] { Typed(i); });
    }
    if (switch_) connect(switch_, &QAbstractButton::clicked, this, [this](bool checked) { SwitchClicked(checked); });
    if (title_) connect(title_, &QAbstractButton::clicked, this, [this] { NextMode(); });
    SetUpPanel();

    if (context_.overlay)
        context_.overlay->Pass().SetLayer(overlay::kLayerCurvedEbl, "curved EBL",
                                          [this](overlay::OverlayCanvas& c) { DrawLayer(c); });
    mainwindow::ChartOverlay::Pointer pointer;
    pointer.move = [this](int x, int y) { return Move(x, y); };
    pointer.click = [this](int x, int y) { return Click(x, y); };
    window.Overlay().AddPointer(kPointer, std::move(pointer));
    InstallHooks();
}

void ProgramCurvedEbl::Stop() {
    RemoveHooks();
    if (window_) window_->Overlay().Remove(kPointer);
    if (context_.overlay) context_.overlay->Pass().RemoveLayer("curved EBL");
    manager_.updatePanel = nullptr;
    window_ = nullptr;
}

// As the start-up sets the panel up from the settings just read.
void ProgramCurvedEbl::SetUpPanel() {
    settingUp_ = true;
    if (switch_) {
        switch_->setToolTip(QStringLiteral("Show Curved EBL"));
        switch_->setChecked(manager_.on);
    }
    if (panel_) panel_->setVisible(manager_.on);
    const int positions[3] = {cebl::CoursePosition(HalfUp(manager_.course * 10)),
                              cebl::TurnPosition(HalfUp(manager_.turnRadius * 100)),
                              cebl::DistancePosition(HalfUp(manager_.distance * 10))};
    for (int i = 0; i < 3; ++i) {
        if (upDown_[i]) upDown_[i]->setValue(positions[i]);
        if (edit_[i]) edit_[i]->setText(QString::fromLatin1(PositionText(i, positions[i]).c_str()));
    }
    ShowMode();
    settingUp_ = false;
    StoreSettings();
    if (window_) window_->Layout().Request();
}

void ProgramCurvedEbl::ShowMode() {
    if (title_) title_->setText(QString::fromLatin1(cebl::Title(manager_.mode).c_str()));
    const bool editable = cebl::CourseAndTurnEditable(manager_.mode);
    for (const int i : {kCourse, kTurn}) {
        if (edit_[i]) edit_[i]->setReadOnly(!editable);
        if (upDown_[i]) upDown_[i]->setEnabled(editable);
    }
    followsAutopilot_ = manager_.available && manager_.on && manager_.mode == CEBLManager::kAutopilot;
}

void ProgramCurvedEbl::SwitchClicked(bool checked) {
    if (!manager_.available) {
        if (switch_) switch_->setChecked(false);
        return;
    }
    manager_.on = checked;
    if (panel_ && panel_->isVisible() != checked) {
        panel_->setVisible(checked);
        Repaint();
        if (window_) window_->Layout().Request();
    }
    followsAutopilot_ = manager_.available && manager_.on && manager_.mode == CEBLManager::kAutopilot;
    StoreSettings();
}

bool ProgramCurvedEbl::AutopilotSourceUsable() const {
    const shell::SettingsRecord& s = context_.records.settings;
    constexpr int kEntry = 24;  // the autopilot's curved-EBL source
    const char kind = static_cast<char>(s.sensorId[kEntry]);
    return s.sensorPort[kEntry] != 0 && (kind == '-' || kind == '.');
}

void ProgramCurvedEbl::NextMode() {
    if (!manager_.available) return;
    manager_.SetMode(cebl::NextMode(manager_.mode, AutopilotSourceUsable()));
    ShowMode();
    Repaint();
    StoreSettings();
}

void ProgramCurvedEbl::UpDownChanged(int which, int position) {
    if (settingUp_) return;
    int p = position;
    double course = manager_.course, turn = manager_.turnRadius, distance = manager_.distance;
    if (which == kCourse) course = (p = cebl::CoursePosition(p)) * 0.1;
    else if (which == kTurn) turn = (p = cebl::TurnPosition(p)) * 0.01;
    else distance = (p = cebl::DistancePosition(p)) * 0.1;
    manager_.SetCourseTurnDistance(course, turn, distance, false);
    if (edit_[which] && QDateTime::currentMSecsSinceEpoch() - lastEditTime_ > kTypingPauseMs)
        edit_[which]->setText(QString::fromLatin1(PositionText(which, p).c_str()));
    StoreSettings();
    Repaint();
}

void ProgramCurvedEbl::Typed(int which) {
    if (!edit_[which] || !upDown_[which]) return;
    lastEditTime_ = QDateTime::currentMSecsSinceEpoch();
    const std::string text = edit_[which]->text().toStdString();
    const std::optional<int> p = which == kCourse ? cebl::ParseCourse(text)
                                 : which == kTurn ? cebl::ParseTurn(text)
                                                  : cebl::ParseDistance(text);
    if (p) upDown_[which]->setValue(*p);
}

void ProgramCurvedEbl::StoreSettings() { manager_.SaveSettings(&context_.records.settingsFile.cebl); }

void ProgramCurvedEbl::Repaint() {
    if (repaint) repaint();
    else if (window_) window_->Overlay().update();
}

void ProgramCurvedEbl::DrawLayer(overlay::OverlayCanvas& c) {
    if (!manager_.available || !manager_.on || manager_.mode == CEBLManager::kOff) return;
    // Computed on the cyclic passes, and at once when the curve comes on.
    if (c.cyclic || !manager_.Defined()) {
        GeoPoint own;
        if (context_.overlay && context_.overlay->OwnShipAt(&own)) {
            routeplanning::CurvedEblLeadInputs in;
            in.own = own;
            const MonitoredRoute* monitor = context_.services.routeMonitoring;
            if (monitor && monitor->state().monitoring) {
                const auto& state = monitor->state();
                in.route = &context_.records.primaryRoute;
                in.steeredWaypoint = state.fromWaypoint;
                in.inTurn = state.inTurn;
                in.turnStartPassed = state.turnStartPassed;
                in.offTrack = state.offTrackAlert;
            }
            in.defaultTurnRadius = settingsfile::WheelOverControl(context_.records.settingsFile.mainWindow,
                                                                  context_.records.settings.wolDist);
            in.rateOfTurn = context_.records.ownShip.rateOfTurn;
            manager_.UpdateFromOwnShip(own, context_.records.ownShip.cog, routeplanning::CurvedEblLead(in));
        }
    }
    if (!manager_.Defined()) return;
    manager_.Project([&c](const GeoPoint& g, routeplanning::ScreenPt* s) {
        const QPoint p = c.ToScreen(g);
        *s = {p.x(), p.y()};
        return true;
    });
    const auto& pts = manager_.ScreenPoints();
    if (pts.size() < 2) return;
    const QColor colour = c.colours.Of(overlay::Token::RESBL);
    c.p.save();
    c.p.setRenderHint(QPainter::Antialiasing, true);
    c.p.setPen(QPen(colour, 2, Qt::DashLine));
    c.p.setBrush(Qt::NoBrush);
    QPainterPath path(QPointF(pts[0].x, pts[0].y));
    for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i].x, pts[i].y);
    c.p.drawPath(path);
    // The handles: the end, and in manual mode the turn handle.
    c.p.setPen(QPen(colour, 2));
    const auto handle = [&](routeplanning::ScreenPt s, bool held) {
        c.p.setBrush(held ? QBrush(colour) : QBrush(Qt::NoBrush));
        c.p.drawRect(s.x - 5, s.y - 5, 10, 10);
        c.dirty.AddAround(s.x, s.y, 8);
    };
    handle(manager_.EndScreen(), manager_.dragEnd);
    if (manager_.mode == CEBLManager::kManual) handle(manager_.TurnHandleScreen(), manager_.dragTurn);
    c.p.restore();
    int left = pts[0].x, right = left, top = pts[0].y, bottom = top;
    for (const auto& s : pts) {
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        top = std::min(top, s.y);
        bottom = std::max(bottom, s.y);
    }
    c.dirty.Add(left - 3, top - 3, right + 3, bottom + 3);
}

bool ProgramCurvedEbl::Click(int x, int y) {
    if (!manager_.available || !manager_.on || !manager_.Defined()) return false;
    if (!manager_.Click({x, y})) return false;
    Repaint();
    return true;
}

bool ProgramCurvedEbl::Move(int x, int y) {
    if (!manager_.available || !manager_.on || manager_.mode == CEBLManager::kOff) return false;
    if (!manager_.dragEnd && !(manager_.mode == CEBLManager::kManual && manager_.dragTurn)) return false;
    chart::view::MapView* view = context_.mainView;
    GeoPoint at;
    if (!view || !view->IsReady() || !view->ToGeo(x, y, &at)) return false;
    if (manager_.dragEnd) {
        if (upDown_[kDistance]) upDown_[kDistance]->setValue(HalfUp(manager_.TurnFromPoint(at) * 10));
    } else {
        const double course = manager_.CourseFromPoint(at);
        if (course >= 0 && upDown_[kCourse]) upDown_[kCourse]->setValue(cebl::CoursePosition(HalfUp(course * 10)));
    }
    return true;
}

void ProgramCurvedEbl::InstallHooks() {
    if (hooksInstalled_) return;
    hooksInstalled_ = true;
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    hooks.curvedEblFollowsAutopilot = [this] { return followsAutopilot_.load(); };
    QPointer<QObject> self(this);
    hooks.setCurvedEbl = [this, self](double course, double turn) {
        if (!self) return;
        QMetaObject::invokeMethod(this, [this, course, turn] {
            if (manager_.mode != CEBLManager::kAutopilot) return;
            const double c = course >= 0 ? course : manager_.course;
            const double t = turn >= 0 ? turn : manager_.turnRadius;
            manager_.SetCourseTurnDistance(c, t, manager_.distance, true);
            settingUp_ = true;
            if (course >= 0 && upDown_[kCourse]) upDown_[kCourse]->setValue(cebl::CoursePosition(HalfUp(c * 10)));
            if (turn >= 0 && upDown_[kTurn]) upDown_[kTurn]->setValue(std::min(1000, HalfUp(t * 100)));
            for (const int i : {kCourse, kTurn})
                if (edit_[i] && upDown_[i])
                    edit_[i]->setText(QString::fromLatin1(PositionText(i, upDown_[i]->value()).c_str()));
            settingUp_ = false;
            StoreSettings();
            Repaint();
        }, Qt::QueuedConnection);
    };
}

void ProgramCurvedEbl::RemoveHooks() {
    if (!hooksInstalled_) return;
    hooksInstalled_ = false;
    sensors::AutopilotHooks& hooks = sensors::ApHooks();
    hooks.curvedEblFollowsAutopilot = nullptr;
    hooks.setCurvedEbl = nullptr;
}

}  // namespace pelvo3
