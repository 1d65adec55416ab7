#pragma once

// The stay-on-top "Alert list": time, text and state of every alert,
// coloured by priority and acknowledgement. A thin view over
// AlertListModel.

#include <QColor>
#include <QWidget>

#include <functional>

#include "alerts/alert_list_model.h"
#include "shell/common/hook_slots.h"

class QTableWidget;

namespace alerts::ui {

// Background and text colour of one alert colour pair.
struct ColourPair {
    QColor background, text;
};

// The alert colours of the palette in use.
struct AlertColours {
    ColourPair alarm[2] = {{QColor(230, 30, 30), Qt::white}, {QColor(120, 0, 0), Qt::yellow}};
    ColourPair warning[2] = {{QColor(250, 200, 0), Qt::black}, {QColor(160, 120, 0), Qt::white}};
    ColourPair acknowledgedAlarm{QColor(255, 160, 160), Qt::black};    // pair 7
    ColourPair acknowledgedWarning{QColor(255, 235, 160), Qt::black};  // pair 8
    ColourPair plain{QColor(220, 220, 220), Qt::black};                // pair 9
};

class AlertListWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    explicit AlertListWindow(AlarmManager& manager, QWidget* parent = nullptr);

    void FillGrid(double zoneOffsetDays = 0);
    // Advances the blinking of unacknowledged alerts.
    void NextColourPhase();
    const AlertListModel& model() const { return model_; }
    QTableWidget* grid() const { return grid_; }
    AlertColours colours;
    // Runs whenever the window is shown, however it was opened: the rows
    // are the alerts of that moment (without it the grid is filled plainly).
    PELVO_HOOK_SLOT(beforeShow, void());

signals:
    void ownShipResultsRequested();
    void areaObjectRequested(const QByteArray& objectId, const QString& database);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Paint();
    void OnCellPressed(int row, int column);

    AlarmManager& manager_;
    AlertListModel model_;
    QTableWidget* grid_;
};

}  // namespace alerts::ui
