#include "programs/pelvo3/display/program_camera.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "chart/view/map_view.h"
#include "interaction/camera_target_box.h"
#include "overlay/camera_view.h"
#include "overlay/overlay_canvas.h"
#include "overlay/overlay_pass.h"
#include "platform/panels/camera_panel.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_display_control.h"
#include "display/zoom_control.h"
#include "shell/settings_block.h"
#include "programs/pelvo3/context/program_chart_interaction.h"
#include "programs/pelvo3/context/program_drawn_overlay.h"
#include "programs/pelvo3/context/program_output_control.h"
#include "sensors/output/output_publisher.h"
#include "sensors/output/output_state.h"
#include "sensors/own_ship.h"
#include "programs/pelvo3/context/program_step_order.h"
#include "mainwindow/main_window.h"
#include "shell/lookups/named_child.h"

namespace pelvo3 {

namespace {

// The text of a number as the camera library writes it; the rest after it.
bool ReadCameraNumber(std::string_view& text, float* value) {
    std::size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    if (first < last && *first == '+') ++first;  // from_chars takes no plus sign
    const auto [end, error] = std::from_chars(first, last, *value);
    if (error != std::errc() || !std::isfinite(*value)) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
}

// Four hex digits of a value times 100: the camera's fields are that wide.
unsigned CameraHundredths(double value) {
    if (!std::isfinite(value)) return 0;
    return static_cast<unsigned>(std::clamp(value * 100.0, 0.0, 65535.0));
}

}  // namespace

std::optional<CameraFieldOfView> ParseCameraFieldOfView(const std::string& text) {
    std::string_view rest(text);
    CameraFieldOfView v;
    if (!ReadCameraNumber(rest, &v.fieldOfView) || !ReadCameraNumber(rest, &v.pan) || !ReadCameraNumber(rest, &v.tilt))
        return std::nullopt;
    return v;
}

std::string CameraAimText(double distanceNm, double bearing, double heading) {
    char text[32];
    std::snprintf(text, sizeof text, "%04X%04X%04XT", CameraHundredths(distanceNm), CameraHundredths(bearing), CameraHundredths(heading));
    return text;
}

ProgramCamera::ProgramCamera(ProgramContext& context) : context_(context) {
    context_.services.cameraSwitch = this;
    // The on-chart camera control: its switch, the camera layer.
    ProgramSteps& steps = context_.steps;
    steps_.Join(steps.start, StartOrder::kCamera, "camera", [this] { ConnectMainWindow(*context_.mainWindow); });
    steps_.Join(steps.tick, TickOrder::kCamera, "camera", [this] { Poll(); });
    steps_.Join(steps.stop, StopOrder::kCamera, "camera", [this] { Stop(); });
}

ProgramCamera::~ProgramCamera() {
    if (context_.services.cameraSwitch == this) context_.services.cameraSwitch = nullptr;
}

void ProgramCamera::Start(Host host) {
    host_ = std::move(host);
    if (!host_.panel) {
        ownPanel_ = std::make_unique<panels::LibraryCameraPanel>(context_.sensors.panels);
        host_.panel = ownPanel_.get();
    }
    ProgramContext& context = context_;
    if (!host_.ownPosition)
        host_.ownPosition = [&context](GeoPoint* at) {
            if (context.overlay) return context.overlay->OwnShipAt(at);
            const sensors::OwnShipState& own = context.records.ownShip;
            *at = GeoPoint{own.ownPosition.lon, own.ownPosition.lat};
            return own.ownPositionValid;
        };
    if (!host_.heading) host_.heading = [&context] { return context.records.ownShip.heading; };
    if (!host_.toScreen)
        host_.toScreen = [&context](const GeoPoint& at, QPoint* screen) {
            chart::view::MapView* view = context.mainView;
            int32_t x = 0, y = 0;
            if (!view || !view->IsReady() || view->GeoToScreen(at.lat, at.lon, &x, &y) != 0) return false;
            *screen = QPoint(x, y);
            return true;
        };
    if (!host_.pixelsPerMile)
        host_.pixelsPerMile = [&context] {
            chart::view::MapView* view = context.mainView;
            if (!view || !view->IsReady() || view->Scale() <= 0) return 0.0;
            return view->PixelsPerMetre() * 1852.0 / view->Scale();
        };
    if (!host_.screenSize)
        host_.screenSize = [] {
            const QScreen* screen = QGuiApplication::primaryScreen();
            return screen ? screen->size() : QSize();
        };
    if (!host_.identifyLight)
        host_.identifyLight = [&context](const display::CameraAim& aim, display::CameraLight* light) {
            if (!context.display) return;
            display::CameraAim at = aim;
            at.bandZoomStep = context.display->Zoom().BandZoomStep;
            display::IdentifyCameraLight(context.display->LightsOnScreen(), context.display->NamedLights(), at, light);
        };
}

void ProgramCamera::Start() { Start(Host{}); }

bool ProgramCamera::Steered() const { return host_.panel && host_.panel->Present(); }

bool ProgramCamera::Available() const {
    return context_.records.settings.sensorPort[kCameraFunction - 1] != 0 || Steered();
}

double ProgramCamera::AimDistanceNm() const {
    const double perMile = host_.pixelsPerMile ? host_.pixelsPerMile() : 0.0;
    const QSize screen = host_.screenSize ? host_.screenSize() : QSize();
    if (perMile <= 0 || screen.isEmpty()) return 0.5;
    return 0.25 * std::min(screen.width(), screen.height()) / perMile;
}

void ProgramCamera::PlaceAimAhead(double bearing) {
    GeoPoint own;
    if (!host_.ownPosition || !host_.ownPosition(&own)) return;
    GeoPoint aim;
    DirPosComputation(own, &aim, deg2rad(bearing), AimDistanceNm());
    if (aim == GeoPoint{}) aim.lat = 1;  // (0, 0) means "not placed"
    state_.aim = aim;
    if (host_.toScreen) host_.toScreen(aim, &state_.aimScreen);
}

void ProgramCamera::SetOn(bool on) {
    state_.on = on;
    if (Steered()) {
        // The camera's own field of view places the aim point (Poll).
        state_.aim = GeoPoint{};
    } else {
        PlaceAimAhead(host_.heading ? host_.heading() : 0.0);
    }
    if (Steered()) {
        host_.panel->PutCommand(on ? 1 : 2);
        state_.lastStatus = on ? kStateRunning : 0;
    }
    if (switch_ && switch_->isChecked() != on) {
        const QSignalBlocker quiet(switch_);
        switch_->setChecked(on);
    }
}

void ProgramCamera::SwitchOff() { SetOn(false); }

void ProgramCamera::Stop() {
    if (Steered()) host_.panel->PutCommand(2);
    state_.on = false;
    if (context_.overlay) context_.overlay->Pass().RemoveLayer("camera");
}

void ProgramCamera::Poll() {
    // A camera on a sensor port follows the aim point through the outputs while the control is on.
    if (context_.output) {
        sensors::output::OutputState& out = context_.output->publisher().state();
        out.cameraTracking = state_.on && !(state_.aim == GeoPoint{});
        out.cameraLon = state_.aim.lon;
        out.cameraLat = state_.aim.lat;
    }
    if (!state_.on || !Steered()) return;
    panels::CameraPanel& panel = *host_.panel;
    const int s = panel.Status();
    const int previous = state_.lastStatus;
    state_.lastStatus = s;
    if (previous >= kStateRunning && s < kStateRunning) {
        SwitchOff();  // the camera stopped
        return;
    }
    if (s > kStateError) {
        const int error = panel.Error();
        ++state_.failures;
        SwitchOff();
        if (host_.errorBox) host_.errorBox("Camera control error!", "Errorcode: " + std::to_string(error));
        return;
    }
    if (s % 2 == 1) {
        std::string text;
        if (panel.FieldOfView(text) > 0) {
            if (const auto view = ParseCameraFieldOfView(text)) {
                state_.view = *view;
                // A camera that reports its field of view has it drawn.
                if (state_.kind != 7) state_.kind = 3;
                if (state_.aim == GeoPoint{}) PlaceAimAhead(view->pan);
            } else {
                ++state_.unreadable;
            }
        }
    }
    if (s == kStateAsks) SendAim();
}

void ProgramCamera::SendAim() {
    panels::CameraPanel& panel = *host_.panel;
    GeoPoint own;
    double distance = 0, bearing = 0;
    if (host_.ownPosition && host_.ownPosition(&own) && !(state_.aim == GeoPoint{})) {
        InvPosComputation(own, state_.aim, &distance, &bearing);
        bearing = rad2deg(bearing);
        if (bearing < 0) bearing += 360;
    }
    const double heading = host_.heading ? host_.heading() : 0.0;
    panel.PutAim(CameraAimText(distance, bearing, heading));
    panel.PutObjectName(state_.light.text1.substr(0, kNameChars));
    panel.PutObjectName(state_.light.text2.substr(0, kNameChars));
    if (state_.panResetPending) {
        state_.panResetPending = false;
        panel.ResetPan();
    }
}

void ProgramCamera::IdentifyLight() {
    if (!state_.on || !host_.identifyLight) return;
    display::CameraAim aim;
    aim.x = state_.aimScreen.x();
    aim.y = state_.aimScreen.y();
    aim.targetLocked = state_.target >= 0;
    host_.identifyLight(aim, &state_.light);
}

void ProgramCamera::FollowTargetBox(interaction::CameraTargetBox& box, overlay::OverlayCanvas& c) {
    if (box.on != state_.on) {
        box = interaction::CameraTargetBox{};
        box.on = state_.on;
    }
    if (!box.on) return;
    if (box.partner >= 0 && !box.choosingPartner) {
        const auto& table = context_.records.targets;
        const shell::Arpa_typ* target =
            static_cast<std::size_t>(box.partner) < table.size() ? &table[static_cast<std::size_t>(box.partner)] : nullptr;
        if (!target || target->slotInUse == -1) {
            // The target is gone: the aim stays where it last was.
            box.partner = -1;
            box.text1.clear();
            box.text2.clear();
        } else {
            const QPoint at = c.ToScreen(GeoPoint{target->lon, target->lat});
            interaction::CameraBoxFollowTarget(box, box.partner, *target, interaction::ScreenPoint{at.x(), at.y()},
                                               "Radar 1", "Radar 2");
        }
    }
    // The box moved (with the cursor or its target, or a click let it go
    // where it stood): the camera aims there.
    if (box.refresh && !(box.position == GeoPoint{})) state_.aim = box.position;
    box.refresh = false;
    state_.target = box.choosingPartner ? -1 : box.partner;
    if (box.choosingPartner || box.partner >= 0) return;
    box.position = state_.aim;
    const QPoint at = state_.aim == GeoPoint{} ? state_.aimScreen : c.ToScreen(state_.aim);
    box.anchor = interaction::ScreenPoint{at.x(), at.y()};
}

void ProgramCamera::DrawLayer(overlay::OverlayCanvas& c) {
    auto* chart = dynamic_cast<ChartInteraction*>(context_.interaction);
    interaction::CameraTargetBox* box = chart ? &chart->State().cameraBox : nullptr;
    if (box) FollowTargetBox(*box, c);
    if (!state_.on) return;
    // The aim point stays on its chart position while the chart moves.
    if (!(state_.aim == GeoPoint{})) state_.aimScreen = c.ToScreen(state_.aim);
    IdentifyLight();
    overlay::CameraViewInputs in;
    in.on = true;
    in.commandEntry = Steered();
    in.kind = state_.kind;
    in.aim = state_.aimScreen;
    GeoPoint own;
    if (!host_.ownPosition || !host_.ownPosition(&own)) return;
    in.ownScreen = c.ToScreen(own);
    if (chart) {
        const interaction::ScreenPoint cursor = chart->State().cursorPoint;
        in.cursor = QPoint(cursor.x, cursor.y);
    }
    in.bearing = state_.view.pan;
    in.fieldOfView = state_.view.fieldOfView;
    // The target the box follows names it; the texts are the program's 8-bit text.
    if (box && box->partner >= 0 && !box->choosingPartner) {
        in.text1 = QString::fromLatin1(box->text1.data(), static_cast<qsizetype>(box->text1.size()));
        in.text2 = QString::fromLatin1(box->text2.data(), static_cast<qsizetype>(box->text2.size()));
    }
    overlay::DrawCameraView(c, in);
}

void ProgramCamera::ConnectMainWindow(QWidget& window) {
    if (!host_.panel) Start();
    if (!host_.errorBox)
        host_.errorBox = [&window](const std::string& caption, const std::string& text) {
            QMessageBox box(QMessageBox::Warning, QString::fromStdString(caption), QString::fromStdString(text),
                            QMessageBox::Ok, &window);
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            box.setWindowModality(Qt::ApplicationModal);
            box.exec();
        };
    if (context_.overlay)
        context_.overlay->Pass().SetLayer(overlay::kLayerCamera, "camera",
                                          [this](overlay::OverlayCanvas& c) { DrawLayer(c); });
}

void ProgramCamera::AttachSwitch(QWidget& pages) {
    if (!host_.panel) Start();
    QCheckBox* neighbour = shell::NamedChild<QCheckBox*>(pages, QStringLiteral("ckRouteActivate"));
    QWidget* page = neighbour ? neighbour->parentWidget() : nullptr;
    auto* form = page ? qobject_cast<QFormLayout*>(page->layout()) : nullptr;
    if (!form) return;
    switch_ = new QCheckBox(QStringLiteral("Camera control"), page);
    switch_->setObjectName(QStringLiteral("ckCamera"));
    switch_->setToolTip(QStringLiteral("On chart Flir Control"));
    switch_->setChecked(state_.on);
    form->addRow(switch_);
    QObject::connect(switch_, &QCheckBox::clicked, switch_, [this](bool checked) { SetOn(checked); });
    const bool available = Available();
    switch_->setVisible(available);
    switch_->setEnabled(available);
    if (available)
        if (QWidget* wheel = shell::NamedChild<QWidget*>(pages, QStringLiteral("ckScrollWheel")))
            wheel->setVisible(false);
}

}  // namespace pelvo3
