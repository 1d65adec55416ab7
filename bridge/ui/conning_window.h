#pragma once

// "Docking conning": the frameless conning display with its docking,
// transit and anchor-watch pages, faces from the skin pack and the outline
// of its mask. Shows what the program hands it each second; the wind
// toggles and page switch are its own.

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

#include "bridge/anchor_watch.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace instruments {
class DigitalDisplay;
class LedArrow;
class Gauge;
class RotationDisplay;
class Slider;
}  // namespace instruments

namespace bridge::ui {

struct ConningValues {
    bool headingFresh = false;
    double trueHeading = 0, heading = 0, cog = 0, sog = 0;
    bool waterSpeedFresh = false;
    double waterSpeed = 0;
    double along = 0, bow = 0, stern = 0;
    std::optional<double> headingRot;
    double trueWindDirection = 0, trueWindSpeed = 0;  // m/s
    double relativeWindAngle = 0, relativeWindSpeed = 0;
    int scheme = 0;  // 0 day, 1 dusk, 2 night
};

// The digits' colour: 0x88DDDD (BGR) scaled by a brightness step (10 full),
// and the conning display's step of a scheme (day 10, dusk 6, night 5).
QColor ScaledValueColour(int step);
QColor ConningValueColour(int scheme);

// The transit page's route section: the route monitor's texts of the next
// manoeuvre.
struct ConningRoute {
    bool shown = false;  // a route is monitored
    QString waypoint;    // "To WOL %d " / "To WOP %d "
    QString name;        // the route's name
    QString cts, ttg, dtg, turn, rot, cts2, etaLabel, eta;
};

class ConningWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    ConningWindow(AnchorWatch& watch, std::filesystem::path pack, QWidget* parent = nullptr);

    bool conningMode = true;
    bool transitPage = false;
    bool relativeWind = false;
    int windUnit = 0;  // 0 m/s, 1 kn, 2 B
    PELVO_HOOK_SLOT(anchorChanged, void());          // switch, slider or Clear: redraw and save
    PELVO_HOOK_SLOT(shipAnchorPoint, GeoPoint());

    void Show(const ConningValues& v);
    void ShowRoute(const ConningRoute& r);
    bool showDtg = false;       // DTG instead of TTG (a click on either swaps them)
    bool showRouteRot = false;  // planned ROT instead of the turn radius (a click swaps them)
    bool etaShowsStg = false;   // the speed to go instead of the ETA (a click on it switches)
    PELVO_HOOK_SLOT(etaShowsStgChanged, void(bool));  // the route monitor takes it on its next pass
    bool userPlaced = false;    // dragged by the mariner: the layout leaves it where it is
    void SetAnchorMode(bool anchorWatch);
    void ApplyLook(int scheme);
    void ToggleWind();
    void StepWindUnit();
    void TogglePage();
    QString HeadingCaption() const;
    double ShownWind() const;
    int ShownWindClass() const { return windClass_; }
    // "Move" down: the anchor can be picked and dropped on the chart.
    bool MoveDown() const;
    void ReleaseMove();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void Layout();
    AnchorWatch& watch_;
    std::filesystem::path pack_;
    QImage face_;
    int scheme_ = -1;
    int windClass_ = -1;  // of the arrow picture shown
    int arrowScheme_ = -1;
    ConningValues last_;
    instruments::DigitalDisplay *hdt_, *transBow_, *transStern_, *rot_, *wind_, *sogDigits_, *drift_, *range_;
    instruments::DigitalDisplay *tHdg_, *tStw_, *tCog_, *tSog_, *tRot_;
    QLabel *routeWp_, *routeName_, *routeCts_, *routeTtgLbl_, *routeTtg_, *routeTurnLbl_, *routeTurn_, *routeCts2_,
        *routeEtaLbl_, *routeEta_;
    QWidget* routeSection_;
    ConningRoute route_;
    // A press on the face: a drag moves the window, a press and release in place is a click.
    void Click(QPoint at);
    std::optional<QPoint> pressGlobal_;
    QPoint pressPos_;
    bool dragged_ = false;
    instruments::LedArrow *portBow_, *stbdBow_, *portStern_, *stbdStern_, *backward_, *forward_;
    instruments::Gauge* gauge_;
    instruments::RotationDisplay* arrow_;
    instruments::Slider* rangeSlider_;
    QLabel *label1_, *label2_, *label3_, *plot_;
    QCheckBox* mode_;
    QPushButton *move_, *clear_;
    QWidget* transit_;
};

}  // namespace bridge::ui
