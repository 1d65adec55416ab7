// The on-chart camera control against a stand-in console camera: the main
// cycle's poll (a camera that stops or fails switches the control off, a
// failure with its box; an odd state reads the field of view and places the
// aim point ahead; state 7 is sent the aim, the light's names and a pending
// pan reset), the switch without a console camera, and the texts exchanged.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFormLayout>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>
#include <vector>

#include "interaction/camera_target_box.h"
#include "overlay/overlay_colours.h"
#include "overlay/plain_viewport.h"
#include "platform/geodesy/geodesy.h"
#include "platform/panels/camera_panel.h"
#include "programs/pelvo3/display/program_camera.h"
#include "programs/pelvo3/context/program_context.h"
#include "shell/settings_block.h"

using namespace pelvo3;

namespace {

class FakeCamera : public panels::CameraPanel {
public:
    bool present = true;
    int status = 0;
    int error = 0;
    std::string fieldOfView = "30.5 45.0 -2.5";
    std::vector<int> commands;
    std::vector<std::string> aims, names;
    int fieldOfViewReads = 0, panResets = 0;

    bool Present() const override { return present; }
    void PutCommand(int command) override { commands.push_back(command); }
    int Status() override { return status; }
    int Error() override { return error; }
    int FieldOfView(std::string& text) override {
        ++fieldOfViewReads;
        text = fieldOfView;
        return 1;
    }
    void PutAim(const std::string& text) override { aims.push_back(text); }
    void PutObjectName(const std::string& text) override { names.push_back(text); }
    void ResetPan() override { ++panResets; }
};

const GeoPoint kOwn{deg2nrm(10), deg2nrm(54)};
const std::string kLongName(45, 'N');

struct Rig {
    pelvo3::ProgramContext context = MakeProgramContext();
    FakeCamera camera;
    ProgramCamera control{context};
    std::vector<std::string> boxes;
    double pixelsPerMile = 0;

    Rig() {
        context.records.settings.sensorPort[ProgramCamera::kCameraFunction - 1] = 0;
        ProgramCamera::Host host;
        host.panel = &camera;
        host.ownPosition = [](GeoPoint* at) {
            *at = kOwn;
            return true;
        };
        host.heading = [] { return 270.0f; };
        host.toScreen = [](const GeoPoint&, QPoint* screen) {
            *screen = QPoint(120, 80);
            return true;
        };
        host.pixelsPerMile = [this] { return pixelsPerMile; };
        host.screenSize = [] { return QSize(1000, 800); };
        host.errorBox = [this](const std::string& caption, const std::string& text) {
            boxes.push_back(caption + "|" + text);
        };
        host.identifyLight = [](const display::CameraAim&, display::CameraLight* light) {
            light->index = 3;
            light->text1 = kLongName;
            light->text2 = "Fl(2) W 10s";
        };
        control.Start(host);
    }
    ~Rig() { context.records.settings.sensorPort[ProgramCamera::kCameraFunction - 1] = 0; }
    void Poll(int status) {
        camera.status = status;
        control.Poll();
    }
};

double Miles(const GeoPoint& from, const GeoPoint& to, double* bearing) {
    double d = 0, b = 0;
    InvPosComputation(from, to, &d, &b);
    *bearing = rad2deg(b < 0 ? b + 2 * M_PI : b);
    return d;
}

// The poll's state table, each row from the switch just turned on.
TEST(ProgramCamera, PollStates) {
    struct Row {
        const char* what;
        std::vector<int> states;
        bool on;
        int fieldOfViewReads;
        std::size_t aims;
        const char* box;
    };
    const Row rows[] = {
        {"stopped after running", {0}, false, 0, 0, nullptr},
        {"state 1 after running is stopped too", {1}, false, 0, 0, nullptr},
        {"running, even state", {2, 4}, true, 0, 0, nullptr},
        {"failure", {17}, false, 0, 0, "Camera control error!|Errorcode: 42"},
        {"odd state reads the field of view", {3, 5}, true, 2, 0, nullptr},
        {"state 7 is sent its aim", {3, 7}, true, 2, 1, nullptr},
        {"a failure later on", {3, 18}, false, 1, 0, "Camera control error!|Errorcode: 42"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Rig rig;
        rig.camera.error = 42;
        rig.control.SetOn(true);
        EXPECT_EQ(rig.camera.commands, std::vector<int>{1});
        for (int s : row.states) rig.Poll(s);
        EXPECT_EQ(rig.control.CameraState().on, row.on);
        EXPECT_EQ(rig.camera.fieldOfViewReads, row.fieldOfViewReads);
        EXPECT_EQ(rig.camera.aims.size(), row.aims);
        EXPECT_EQ(rig.boxes, row.box ? std::vector<std::string>{row.box} : std::vector<std::string>{});
        // Switched off by the poll: the camera is told so, once.
        const std::vector<int> told = row.on ? std::vector<int>{1} : std::vector<int>{1, 2};
        EXPECT_EQ(rig.camera.commands, told);
        // A switched-off control polls no more.
        const int reads = rig.camera.fieldOfViewReads;
        if (!row.on) rig.Poll(7);
        EXPECT_EQ(rig.camera.fieldOfViewReads, reads);
    }
}

TEST(ProgramCamera, FieldOfViewPlacesTheAimAndTheCameraIsSentIt) {
    Rig rig;
    rig.control.SetOn(true);
    EXPECT_EQ(rig.control.CameraState().aim, GeoPoint{});  // the camera's own view places it
    rig.Poll(3);
    const ProgramCamera::State& s = rig.control.CameraState();
    EXPECT_FLOAT_EQ(s.view.fieldOfView, 30.5f);
    EXPECT_FLOAT_EQ(s.view.pan, 45.0f);
    EXPECT_EQ(s.kind, 3);
    // Half a mile out on the pan bearing while the chart's scale is unknown.
    double bearing = 0;
    EXPECT_NEAR(Miles(kOwn, s.aim, &bearing), 0.5, 1e-3);
    EXPECT_NEAR(bearing, 45.0, 0.01);
    EXPECT_EQ(s.aimScreen, QPoint(120, 80));
    // Placed once: a later pan does not move it.
    const GeoPoint placed = s.aim;
    rig.camera.fieldOfView = "30 100 0";
    rig.Poll(5);
    EXPECT_EQ(s.aim, placed);

    rig.control.IdentifyLight();
    rig.control.RequestPanReset();
    rig.Poll(7);
    double d = 0, b = 0;
    d = Miles(kOwn, placed, &b);
    ASSERT_EQ(rig.camera.aims.size(), 1u);
    EXPECT_EQ(rig.camera.aims[0], CameraAimText(d, b, 270));
    EXPECT_EQ(rig.camera.names, (std::vector<std::string>{std::string(40, 'N'), "Fl(2) W 10s"}));
    EXPECT_EQ(rig.camera.panResets, 1);
    rig.Poll(7);
    EXPECT_EQ(rig.camera.panResets, 1);  // sent once
    EXPECT_EQ(rig.camera.aims.size(), 2u);

    // A field of view that does not read is counted and changes nothing.
    rig.camera.fieldOfView = "no view";
    rig.Poll(3);
    EXPECT_EQ(s.unreadable, 1u);
    EXPECT_FLOAT_EQ(s.view.pan, 100.0f);
    // At the end a console camera is told to stop.
    rig.control.Stop();
    EXPECT_EQ(rig.camera.commands.back(), 2);
}

// Without the console camera the switch is offered for a configured camera
// port; switching on aims ahead of the ship along its heading, a quarter of
// the smaller screen side away, and nothing is polled.
TEST(ProgramCamera, PortCameraAimsAheadAlongTheHeading) {
    Rig rig;
    rig.camera.present = false;
    EXPECT_FALSE(rig.control.Available());
    rig.context.records.settings.sensorPort[ProgramCamera::kCameraFunction - 1] = 4;
    EXPECT_TRUE(rig.control.Available());
    rig.pixelsPerMile = 100;  // 800 / 4 = 200 pixels: 2 NM
    rig.control.SetOn(true);
    double bearing = 0;
    EXPECT_NEAR(Miles(kOwn, rig.control.CameraState().aim, &bearing), 2.0, 1e-3);
    EXPECT_NEAR(bearing, 270.0, 0.01);
    rig.Poll(17);
    EXPECT_TRUE(rig.control.CameraState().on);
    EXPECT_TRUE(rig.camera.commands.empty());
    EXPECT_TRUE(rig.boxes.empty());
}

// The chart's camera target box and the aim point kept together: the box
// stands on the aim; while a click has attached it to the cursor the aim
// goes with the cursor; a chosen target carries both and names the box, and
// when the target is lost the aim stays where it last was. Switching the
// camera off empties the box.
TEST(ProgramCamera, TargetBoxCarriesTheAim) {
    Rig rig;
    rig.camera.present = false;
    rig.control.SetOn(true);
    overlay::PlainViewport view(nrm2deg(kOwn.lat), nrm2deg(kOwn.lon), 100);
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    overlay::DirtyRect dirty;
    overlay::OverlayCanvas c{p, view, view.Measures(), overlay::OverlayColours(), dirty};
    interaction::CameraTargetBox box;
    rig.control.FollowTargetBox(box, c);
    const GeoPoint ahead = rig.control.CameraState().aim;
    EXPECT_TRUE(box.on);
    EXPECT_EQ(box.position, ahead);
    const QPoint aheadScreen = c.ToScreen(ahead);
    EXPECT_EQ(box.anchor, (interaction::ScreenPoint{aheadScreen.x(), aheadScreen.y()}));

    interaction::ToggleCameraPartnerChoice(box);
    GeoPoint cursor;
    view.ToGeo(500, 250, &cursor);
    interaction::CameraBoxFollowCursor(box, {500, 250}, cursor);
    rig.control.FollowTargetBox(box, c);
    EXPECT_EQ(rig.control.CameraState().aim, cursor);

    shell::Arpa_typ& target = rig.context.records.targets[5];
    const shell::Arpa_typ saved = target;
    target = shell::Arpa_typ{};
    target.slotInUse = 257000001;
    target.kind = 4;
    view.ToGeo(200, 400, &cursor);
    target.lon = cursor.lon;
    target.lat = cursor.lat;
    interaction::CameraBoxTargetClick(box, 5);
    rig.control.FollowTargetBox(box, c);
    EXPECT_EQ(rig.control.CameraState().aim, cursor);
    EXPECT_EQ(rig.control.CameraState().target, 5);
    EXPECT_NEAR(box.anchor.x, 200, 1);
    EXPECT_NEAR(box.anchor.y, 400, 1);
    EXPECT_EQ(box.text1, "MMSI 257000001");

    target.slotInUse = -1;  // lost
    rig.control.FollowTargetBox(box, c);
    EXPECT_EQ(box.partner, -1);
    EXPECT_EQ(rig.control.CameraState().aim, cursor);
    EXPECT_EQ(rig.control.CameraState().target, -1);
    target = saved;

    rig.control.SetOn(false);
    rig.control.FollowTargetBox(box, c);
    EXPECT_FALSE(box.on);
    EXPECT_FALSE(box.choosingPartner);
}

// The switch joins the chart-alarm switches of the settings pages: offered
// only with a camera, and then the scroll-wheel switch gives way; the poll
// that switches the camera off unchecks it.
TEST(ProgramCamera, SwitchOnTheSettingsPages) {
    for (const bool present : {false, true}) {
        SCOPED_TRACE(present ? "console camera" : "no camera");
        Rig rig;
        rig.camera.present = present;
        QWidget pages;
        auto* safety = new QWidget(&pages);
        auto* form = new QFormLayout(safety);
        auto* neighbour = new QCheckBox("Auto route activate", safety);
        neighbour->setObjectName("ckRouteActivate");
        form->addRow(neighbour);
        auto* wheel = new QCheckBox("Scroll wheel zoom", &pages);
        wheel->setObjectName("ckScrollWheel");
        rig.control.AttachSwitch(pages);
        QCheckBox* box = pages.findChild<QCheckBox*>("ckCamera");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parentWidget(), safety);
        EXPECT_EQ(box->isVisibleTo(&pages), present);
        EXPECT_EQ(box->isEnabled(), present);
        EXPECT_EQ(wheel->isVisibleTo(&pages), !present);
        if (!present) continue;
        box->click();
        EXPECT_TRUE(rig.control.CameraState().on);
        EXPECT_EQ(rig.camera.commands, std::vector<int>{1});
        rig.Poll(0);
        EXPECT_FALSE(box->isChecked());
    }
}

TEST(ProgramCamera, TextsExchangedWithTheCamera) {
    EXPECT_EQ(CameraAimText(1.5, 45, 270), "009611946978T");
    EXPECT_EQ(CameraAimText(0, 359.5, 0), "00008C6E0000T");
    EXPECT_EQ(CameraAimText(900, -3, 0), "FFFF00000000T");  // kept to four digits each
    struct Case {
        const char* text;
        bool reads;
        float pan;
    };
    const Case cases[] = {{"30 45 -2.5", true, 45}, {"  +30.0\t12.5 0", true, 12.5f}, {"30 45", false, 0},
                          {"30,45,2", false, 0},     {"", false, 0},                 {"nan 1 2", false, 0}};
    for (const Case& c : cases) {
        const auto view = ParseCameraFieldOfView(c.text);
        EXPECT_EQ(view.has_value(), c.reads) << c.text;
        if (view) {
            EXPECT_FLOAT_EQ(view->pan, c.pan) << c.text;
        }
    }
}

}  // namespace
