#pragma once

// The weather parts of the running program: the weather display manager
// and, made after it, the weather download manager; then, with the main
// window, the weather layer on the main chart view, the weather window, the
// NAVTEX window, their tool buttons and the weather read-out at the cursor.
// Start makes the managers and initialises the download, whose failure
// stays in its errorText for the weather window to show; Stop is the exit
// command's part: the download stores a request still pending and lets its
// data-centre control go. Both managers enter the program context while
// they run.

#include <QColor>
#include <QPoint>

class QPainter;
#include <filesystem>
#include <functional>
#include <memory>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_services.h"
#include "weather/navtex_list.h"
#include "shell/common/hook_slots.h"

namespace mainwindow {
class MainWindow;
}  // namespace mainwindow
namespace weather {
class WeatherManager2;
class WeatherWindow;
class NavtexWindow;
class WeatherChartLayer;
class WeatherView;
}  // namespace weather
namespace weatherdl {
class WeatherDLManager;
struct WeatherDLEnvironment;
}  // namespace weatherdl

namespace settingsfile {
struct NavtexFileValues;
}

namespace pelvo3 {

struct ProgramContext;

// The NAVTEX list's area and type filters from and to the main settings
// file's values (letters A to Z).
void LoadNavtexFilters(const settingsfile::NavtexFileValues& stored, weather::NavtexFilters* filters);
void StoreNavtexFilters(const weather::NavtexFilters& filters, settingsfile::NavtexFileValues& stored);

class ProgramWeather : public shell::HookOwner, public WeatherPresentation {
public:
    explicit ProgramWeather(ProgramContext& context);
    ~ProgramWeather();
    ProgramWeather(const ProgramWeather&) = delete;
    ProgramWeather& operator=(const ProgramWeather&) = delete;

    // Once; a second call does nothing. The program folder holds the
    // "Weather" folder, Weather.ini and the registry store with the
    // workstation's system id, which a new workstation is given here.
    void Start(const std::filesystem::path& programFolder);
    // For tests: the environment the download manager is made with.
    void Start(const weatherdl::WeatherDLEnvironment& environment);
    // After Start and the main chart view: the layer, windows, buttons and
    // the read-out.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    // Safe to call twice.
    void Stop();

    // The tool buttons: true when the window is shown afterwards.
    bool WeatherButton() override;
    bool NavtexButton();
    // The display's reset: both windows hidden, their buttons released.
    void CloseWindows() override;
    // The radar overlay starts: the weather overlay and its window go off, the buttons up.
    void OverlayOff() override;
    bool WeatherWindowShown() const override;
    weather::WeatherWindow* Window() override { return weatherWindow_.get(); }
    void RouteTableRefreshed(int route, bool resample) override;
    // The weather button going down switches a running radar overlay off first.
    PELVO_HOOK_SLOT(radarOff, void());

    // Null before Start and after Stop.
    weatherdl::WeatherDLManager* download() { return download_.get(); }
    weather::WeatherManager2* display() { return display_.get(); }
    weather::WeatherWindow* weatherWindow() { return weatherWindow_.get(); }
    weather::NavtexWindow* navtexWindow() { return navtexWindow_.get(); }
    weather::WeatherChartLayer* layer() { return layer_.get(); }
    bool AreaShown() const { return area_.shown; }
    // The NAVTEX list's filters and mode.
    weather::NavtexFilters& navtexFilters() { return navtexFilters_; }

private:
    void PaintReadOut(QPainter& painter) const;
    // The download area (or the coverage of the forecast picked in the
    // weather window) hatched inside, the chosen model's coverage outside.
    void PaintArea(QPainter& painter) const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    std::filesystem::path programFolder_;
    std::unique_ptr<weather::WeatherView> viewLink_;
    std::unique_ptr<weather::WeatherManager2> display_;
    std::unique_ptr<weatherdl::WeatherDLManager> download_;
    std::shared_ptr<weather::WeatherChartLayer> layer_;
    std::unique_ptr<weather::WeatherWindow> weatherWindow_;
    weather::NavtexFilters navtexFilters_;
    std::unique_ptr<weather::NavtexList> navtexList_;
    std::unique_ptr<weather::NavtexWindow> navtexWindow_;
    mainwindow::MainWindow* window_ = nullptr;
    QPoint cursor_{-1, -1};
    struct Area {
        bool shown = false;
        double west = 0, south = 0, east = 0, north = 0;  // degrees
    };
    Area area_, coverage_;
    Area areaCorner_;  // the first corner of a download area picked on the chart (west = lon, south = lat)
};

}  // namespace pelvo3
