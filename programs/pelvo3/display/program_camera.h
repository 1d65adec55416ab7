#pragma once

// The on-chart camera control in the running program. The "Camera control"
// switch (ckCamera) is offered when a camera port is configured or the
// console's library steers a camera; switching it on tells the camera and
// sets the point it aims at. The main cycle polls the camera: a camera that
// stops or fails switches the control off (a failure with its error box),
// its field of view places the aim point ahead when none is set, and when
// it asks (state 7) it is sent the aim point's distance and bearing with the
// heading and the names of the light it aims at. Over the chart the camera
// line and field of view are drawn. Main thread only.

#include <QCheckBox>
#include <QPoint>
#include <QPointer>
#include <QSize>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "programs/pelvo3/context/program_services.h"
#include "programs/pelvo3/context/program_steps.h"
#include "display/light_sectors.h"
#include "platform/geodesy/geodesy.h"

class QWidget;
struct ProgramContext;
namespace interaction {
struct CameraTargetBox;
}
namespace overlay {
struct OverlayCanvas;
}
namespace panels {
class CameraPanel;
}

namespace pelvo3 {

struct ProgramContext;

// The camera's field of view as it reports it ("%f%f%f": field of view, pan
// and tilt, degrees); nothing unless all three read as numbers.
struct CameraFieldOfView {
    float fieldOfView = 0, pan = 0, tilt = 0;
};
std::optional<CameraFieldOfView> ParseCameraFieldOfView(const std::string& text);

// The text sent when the camera asks: distance (NM), bearing and heading
// (degrees), each times 100 as four hex digits, then "T".
std::string CameraAimText(double distanceNm, double bearing, double heading);

class ProgramCamera : public CameraSwitch {
public:
    // The sensor function number of the camera's port.
    static constexpr int kCameraFunction = 27;
    static constexpr int kStateRunning = 2;   // states from here on: the camera runs
    static constexpr int kStateError = 16;    // states above: a failure
    static constexpr int kStateAsks = 7;      // the camera asks for its aim
    static constexpr std::size_t kNameChars = 40;

    struct Host {
        // The camera; empty: the console library's.
        panels::CameraPanel* panel = nullptr;
        // Own ship's position; false while it has none. Empty: the overlay's.
        std::function<bool(GeoPoint*)> ownPosition;
        std::function<float()> heading;  // degrees; empty: the own-ship record's
        // A chart position on the main chart; false while there is no chart.
        std::function<bool(const GeoPoint&, QPoint*)> toScreen;
        std::function<double()> pixelsPerMile;  // of the main chart; 0 unknown
        std::function<QSize()> screenSize;
        // The camera's failure box (caption, text).
        std::function<void(const std::string&, const std::string&)> errorBox;
        // The light at the aim point and its texts; empty: the display's lights.
        std::function<void(const display::CameraAim&, display::CameraLight*)> identifyLight;
    };

    struct State {
        bool on = false;           // the switch
        int lastStatus = 0;        // the camera's state at the last poll
        GeoPoint aim;              // where the camera aims; (0, 0) not placed
        QPoint aimScreen;          // its screen point
        int target = -1;           // a target the camera follows itself; -1 none
        int kind = 0;              // camera kind; 3 and 7 show their field of view
        CameraFieldOfView view;    // as the camera reported it last
        bool panResetPending = false;
        display::CameraLight light;  // the light it aims at and the texts sent for it
        uint64_t unreadable = 0;   // field-of-view texts that did not read
        uint64_t failures = 0;     // failures the camera reported
    };

    explicit ProgramCamera(ProgramContext& context);
    ~ProgramCamera();
    ProgramCamera(const ProgramCamera&) = delete;
    ProgramCamera& operator=(const ProgramCamera&) = delete;

    void Start(Host host);
    void Start();  // everything from the program
    // The camera's failure box (over the main window) and the camera layer over the chart.
    void ConnectMainWindow(QWidget& window);
    // The switch, beside the other chart-alarm switches of the settings
    // window's pages, each time the window is made: shown and enabled only
    // when a camera is there, and then the scroll-wheel switch gives way.
    void AttachSwitch(QWidget& pages) override;

    // A camera port is configured or the console library steers a camera.
    bool Available() const;
    bool Steered() const;  // the console library steers it
    // The switch turned by the mariner (or by the poll).
    void SetOn(bool on);
    // The main cycle's camera step.
    void Poll();
    // At the end of the program a steered camera is told to stop.
    void Stop();
    // The pan is reset with the next aim sent.
    void RequestPanReset() { state_.panResetPending = true; }
    // Looks for the light at the aim point (every overlay pass while on).
    void IdentifyLight();
    // The camera line and field of view (layer 9).
    void DrawLayer(overlay::OverlayCanvas& c);
    // The chart's camera target box and the aim point kept together: the
    // box stands on the aim point until a click attaches it to the cursor;
    // then the aim follows the cursor, and after a target was chosen, that
    // target. The box is off while the camera control is.
    void FollowTargetBox(interaction::CameraTargetBox& box, overlay::OverlayCanvas& c);

    const State& CameraState() const { return state_; }
    QCheckBox* Switch() const { return switch_.data(); }

private:
    void SwitchOff();
    void PlaceAimAhead(double bearing);
    void SendAim();
    double AimDistanceNm() const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    Host host_;
    std::unique_ptr<panels::CameraPanel> ownPanel_;
    State state_;
    QPointer<QCheckBox> switch_;
};

}  // namespace pelvo3
