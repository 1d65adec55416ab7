#pragma once

// The mariner's user objects in the running program: the store opened in
// the program folder at start and closed at exit, the own-ship track of the
// day, the windows of the user objects, and the sensor input's hooks that
// reach the store (serial object transfer, the AIS ship database and met
// store, the vessel watch's user-line test, the navigation peer's lines).

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "mainwindow/window_registry.h"
#include "shell/cycles/initial_settings.h"
#include "userobjects/object_store.h"
#include "shell/common/hook_slots.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/context/program_services.h"

class QWidget;

namespace userobjects {
class UserObjectPainter;
class OverlayPainters;
class RouteExporter;
class ObjectInfoModel;
struct PickedItem;
class SerialObjectReceiver;
namespace ui {
class RouteListWindow;
class TextViewerWindow;
class MarinerObjectsWindow;
class ObjectInfoWindow;
class PastTracksWindow;
enum class TrackToolMode;
class PointListWindow;
struct WindowHost;
struct PastTrackSettings;
}  // namespace ui
}  // namespace userobjects

namespace pelvo3 {

struct ProgramContext;

struct UserObjectsHost {
    // Message boxes and questions; empty: the standard boxes.
    std::function<void(userobjects::BoxKind, const std::string& caption, const std::string& text)> message;
    std::function<bool(const std::string& caption, const std::string& text)> askYesNo;
    // Numbered messages of the language file (the store's database failures).
    std::function<void(const std::string& caption, int number, int flags)> numberedMessage;
    // Notices that must not hold the program (a full disk); empty: a warning box.
    std::function<void(const std::string& caption, const std::string& text)> notice;
    // A text of the language file by section and key; empty: the store's fallback.
    std::function<std::string(const char* section, const char* key, const char* fallback)> languageText;
    QWidget* mainWindow = nullptr;
};

class ProgramUserObjects : public shell::HookOwner, public MarinerObjects {
public:
    explicit ProgramUserObjects(ProgramContext& context);
    ~ProgramUserObjects();
    ProgramUserObjects(const ProgramUserObjects&) = delete;
    ProgramUserObjects& operator=(const ProgramUserObjects&) = delete;

    // Opens the store; false after a fatal box (the program ends then).
    bool Start(const std::filesystem::path& programFolder, const UserObjectsHost& host);
    // The same in the program: its boxes, notices and language texts.
    bool Start(const std::filesystem::path& programFolder);
    // A point of the day's track each new minute under way.
    void Tick1s();
    // The own ship's position is known (not both co-ordinates 0).
    bool PositionKnown() const override;
    // A new day: the current own-ship track is closed and a new one started.
    void NewTrackDay() override;
    // The active route written to its autosave file ("Data/PrimaryRoute.lst"
    // for the primary route, "Data/SecondaryRoute.lst" for the secondary),
    // the file uploaded to the second station (nothing without its address)
    // and the route marked for it while routes are synchronised. False when
    // there is nothing to write or the file could not be written.
    bool AutosaveRoute(const shell::R_typ& route, bool primary) override;
    // Uploads a written file to the second station; false when it has no
    // address. By default through the network side while it runs.
    PELVO_HOOK_SLOT(openDataTransfer, bool(const std::filesystem::path& file));
    // Closes the day's track and the store; safe to call twice.
    void Stop();
    // Opens a window by name: "routes", "tracks", "lines", "objects",
    // "pasttracks", "info", "viewer". False for an unknown name or before
    // Start. The windows are also in the program's window registry under
    // the names of window_names.h.
    bool OpenWindow(const QString& name) override;
    // The stored selection dates, brought into range at start: the track
    // dialog's span and the object selection's dates take them.
    void TakeSelectionDates(const shell::SettingsRecord& settings, const cycles::SelectionTimes& times) override;
    // The start's own-ship track: each run records under a new id (0 until
    // its first point), and the remains of a track whose record is gone
    // (points, texts) are deleted, the block's work value marked.
    void CheckOwnTrackRecord(shell::SettingsRecord& settings) override;

    // The past-tracks window's buttons put the chart's track tool into a
    // mode (and press the track buttons) or release it; its option to turn
    // tracks into routes sets the texts that follow it again. Set by the
    // chart interaction and the language; unset: nothing more happens.
    PELVO_HOOK_SLOT(trackTool, void(userobjects::ui::TrackToolMode mode));
    PELVO_HOOK_SLOT(releaseTrackTool, void());
    // A track or line chosen in the list ends the chart's pick of that kind.
    PELVO_HOOK_SLOT(endChartPick, void());
    PELVO_HOOK_SLOT(reapplyLanguage, void());
    // The chart is drawn again with the objects as they are now: at once
    // (0) or after seconds. Set by the program's cycles.
    PELVO_HOOK_SLOT(requestRedraw, void(int seconds));
    void RequestRedraw(int seconds) override {
        if (requestRedraw) requestRedraw(seconds);
    }
    void SetTrackTool(std::function<void(userobjects::ui::TrackToolMode mode)> tool) override {
        trackTool = std::move(tool);
    }
    void SetReleaseTrackTool(std::function<void()> release) override { releaseTrackTool = std::move(release); }
    void SetEndChartPick(std::function<void()> end) override { endChartPick = std::move(end); }
    // The tracks the next drawing walk shows: the past-tracks window's
    // period or date window, labels and marks, while the track button is down.
    void PrepareTrackDrawing(bool trackButtonDown) override;
    // The mariner objects window's line tools: the selected line (0 none),
    // and its position list written and shown in the text viewer.
    int32_t SelectedLine() const;
    bool PrintSelectedLine();

    userobjects::TDbObj* store() override { return store_.get(); }
    // An import's message (1..8: the archive, its records, the replaced
    // routes) waits for the ten-second cycle; a later one replaces it.
    void QueueImportMessage(int code) override {
        if (code != 0) pendingImportMessage_ = code;
    }
    // The ten-second cycle: the waiting import message in a box, one a run.
    void ShowImportMessage() override;
    userobjects::RouteExporter* exporter() { return exporter_.get(); }
    userobjects::UserObjectPainter* painter() override { return painter_.get(); }
    // The past-tracks window's settings (the track-to-route conversion among them).
    const userobjects::ui::PastTrackSettings* TrackSettings() const override { return trackSettings_.get(); }
    userobjects::OverlayPainters* painters() override { return painters_.get(); }
    // The file dialogs and redraws the windows ask for; scripted runs answer them.
    userobjects::ui::WindowHost* windowHost() { return windowHost_.get(); }

private:
    userobjects::OwnShipSample OwnShip() const;
    void InstallSensorHooks();
    // The windows by their names in the program's window registry.
    void RegisterWindows();
    void UnregisterWindows();
    void ReplayAt(int64_t seconds);
    mainwindow::WindowRegistry& Windows();
    void RemoveSensorHooks();
    // A route chosen in the route library goes to the other station once
    // loaded, when the exchange asked for it.
    void OfferLoadedRoute(const shell::R_typ& route);
    // The past-tracks settings from and into the settings block and file.
    void LoadTrackSettings();
    void StoreTrackSettings();
    // "Query chart" of the information window: the chart objects at the
    // picked position (or at the picked waypoint while the waypoint list
    // shows) in the chart object inspector.
    bool QueryChart(const userobjects::PickedItem& item);

    struct ShipDatabase;
    struct MetStore;
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    WindowOpeners::Handle windowOpener_;  // its windows by name ("--window=routes")
    std::unique_ptr<userobjects::TDbObj> store_;
    std::unique_ptr<userobjects::OverlayPainters> painters_;
    std::unique_ptr<userobjects::UserObjectPainter> painter_;
    std::unique_ptr<userobjects::RouteExporter> exporter_;
    std::unique_ptr<userobjects::ObjectInfoModel> infoModel_;
    std::unique_ptr<userobjects::SerialObjectReceiver> receiver_;
    std::unique_ptr<userobjects::ui::WindowHost> windowHost_;
    std::unique_ptr<userobjects::ui::PastTrackSettings> trackSettings_;
    // Without the main window's registry (tests) the windows live here.
    std::unique_ptr<mainwindow::WindowRegistry> ownWindows_;  // made only when the context brought none
    std::unique_ptr<ShipDatabase> shipDatabase_;
    std::unique_ptr<MetStore> metStore_;
    int lastPointMinute_ = -1;
    // The objects already logged as not drawable (type, id): each once.
    std::set<std::pair<int, int32_t>> unusableLogged_;
    int pendingImportMessage_ = 0;
};

}  // namespace pelvo3
