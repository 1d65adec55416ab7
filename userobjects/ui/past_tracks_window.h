#pragma once

// "Past Tracks": which stored own-ship tracks the chart shows (a date
// window or the last so many hours or days), their labels, time marks and
// colour, the live track of the second position sensor, and the deviation
// limit of the track-to-route conversion; or, where configured, the export
// of depth soundings along the shown tracks.

#include <QDate>
#include <QWidget>

#include <functional>

#include "userobjects/ui/window_host.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace userobjects {
class TDbObj;
}

namespace userobjects::ui {

// The settings the dialog writes (kept with the program's settings).
struct PastTrackSettings {
    QDate from, to, after;
    bool spanMode = false;
    double lastDays = 1;
    bool showNames = false, timeMarks = false;
    int markInterval = 0;
    bool secondVisible = false, secondSpan12h = false, secondTimeMarks = false;
    int secondMarkInterval = 0;
    bool conversionAllowed = false;
    int deviation = 10;            // hundredths of a mile
    int colourCode = 1;            // Black 1, Blue 2, Green 3, Yellow 4, Magenta 5, Red 6
    int presentationMode = 0;      // pres_mode: track colours are chosen in mode 1
    bool exportSoundings = false;  // export_track_soundings
    double pastTrackHours = 1;
};

enum class TrackToolMode { kShow, kSelect, kColour, kDelete, kCut };

class PastTracksWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    PastTracksWindow(TDbObj& store, PastTrackSettings& settings, WindowHost& host, QWidget* parent = nullptr);

    // The track tool of the main window is put into a mode; Hide empties
    // the shown tracks.
    PELVO_HOOK_SLOT(trackTool, void(TrackToolMode));
    PELVO_HOOK_SLOT(hideTracks, void());
    // "%d tracks %.1f NM" as the last drawing walk counted them.
    PELVO_HOOK_SLOT(totals, QString());
    // A control wrote its setting: the program keeps it with its settings.
    PELVO_HOOK_SLOT(settingsChanged, void());
    // The track-to-route option changed: the texts that follow it are set again.
    PELVO_HOOK_SLOT(conversionChanged, void());

    void DeviationTyped(const QString& text);
    bool ExportClicked();
    QLineEdit* deviationEdit() const { return deviationText_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Changed(int redrawSeconds);
    void Stored();
    void ShowChosenColour();
    TDbObj& store_;
    PastTrackSettings& s_;
    WindowHost& host_;
    QDateEdit *from_, *to_, *after_;
    QRadioButton *span_, *last_;
    QComboBox *period_, *mark1_, *mark2_;
    QCheckBox *showName_, *showMark_, *visible2_, *mark2On_, *toRoute_;
    QRadioButton *h1_, *h12_;
    QLineEdit* deviationText_;
    QSpinBox* deviation_;
    QLabel *total_, *chosenColour_;
    QWidget* colours_;
    QPushButton *show_, *hide_, *select_, *colour_, *delete_, *cut_, *execute_;
};

}  // namespace userobjects::ui
