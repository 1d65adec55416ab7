#pragma once

// The mariner's objects as the other parts use them: the store (a
// UserObjectStore), its drawing, its windows, the own-ship track of the day
// and the route autosave. The context holds it while the user objects run.

#include <functional>

#include "programs/pelvo3/context/program_user_object_services.h"

class QString;
namespace shell {
struct R_typ;
struct SettingsRecord;
}  // namespace shell
namespace cycles {
struct SelectionTimes;
}
namespace userobjects {
class UserObjectPainter;
class OverlayPainters;
namespace ui {
struct PastTrackSettings;
enum class TrackToolMode;
}  // namespace ui
}  // namespace userobjects

namespace pelvo3 {

class MarinerObjects : public UserObjectStore {
public:
    // Null before the store opens.
    virtual userobjects::UserObjectPainter* painter() = 0;
    virtual userobjects::OverlayPainters* painters() = 0;
    // The tracks the next drawing walk shows, as the past-tracks window chose.
    virtual void PrepareTrackDrawing(bool trackButtonDown) = 0;
    // The past-tracks window's settings (the track-to-route conversion among them).
    virtual const userobjects::ui::PastTrackSettings* TrackSettings() const = 0;
    // "routes", "tracks", "lines", "objects", "pasttracks", "info", "viewer";
    // false for an unknown name or before the store opens.
    virtual bool OpenWindow(const QString& name) = 0;
    // The chart drawn again with the objects as they are now: at once (0) or after seconds.
    virtual void RequestRedraw(int seconds) = 0;

    // What the chart's track tool does for the past-tracks window's buttons,
    // and what ends the chart's pick when a track or line is chosen in a
    // list; an empty function unbinds it.
    virtual void SetTrackTool(std::function<void(userobjects::ui::TrackToolMode mode)> tool) = 0;
    virtual void SetReleaseTrackTool(std::function<void()> release) = 0;
    virtual void SetEndChartPick(std::function<void()> end) = 0;

    // The active route written to its autosave file and offered to the
    // second station; false when nothing could be written.
    virtual bool AutosaveRoute(const shell::R_typ& route, bool primary) = 0;
    // The ten-second cycle's box for a waiting import message.
    virtual void ShowImportMessage() = 0;

    // The own-ship track: whether a position is known, a new day's track,
    // and at start the stored selection dates and the track record checked.
    virtual bool PositionKnown() const = 0;
    virtual void NewTrackDay() = 0;
    virtual void TakeSelectionDates(const shell::SettingsRecord& settings, const cycles::SelectionTimes& times) = 0;
    virtual void CheckOwnTrackRecord(shell::SettingsRecord& settings) = 0;

protected:
    ~MarinerObjects() override = default;
};

}  // namespace pelvo3
