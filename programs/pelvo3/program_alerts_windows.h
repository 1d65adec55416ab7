#pragma once

// The alert list window and the route-check results window of the program,
// created once, hidden until a menu or an alert asks for them, and wired to
// the alert manager and the main chart view's anti-grounding check.

#include <QByteArray>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "alerts/ui/alert_list_window.h"
#include "alerts/ui/route_check_window.h"

struct ProgramContext;

class ProgramAlertWindows {
public:
    // Blinking of unacknowledged alerts in the list.
    static constexpr int kBlinkMs = 500;

    // Over the running alerts of the context; without an attached chart-area
    // check the windows list but do not centre. Both windows are created hidden.
    ProgramAlertWindows(ProgramContext& context, QWidget* mainWindow);
    ~ProgramAlertWindows();
    ProgramAlertWindows(const ProgramAlertWindows&) = delete;
    ProgramAlertWindows& operator=(const ProgramAlertWindows&) = delete;

    // After every change of the alert set: a visible list is filled again.
    void OnAlertsChanged();
    // The anti-grounding lists of the last check; a visible own-ship list
    // is filled again.
    void TakeOwnShipResults(std::vector<alerts::RouteCheckRecord>& first,
                            std::vector<alerts::RouteCheckRecord>& second);

    // What the menus call.
    void ShowAlertList();
    void ShowOwnShipResults();

    alerts::ui::AlertListWindow& alertList() { return *alertList_; }
    alerts::ui::RouteCheckWindow& routeCheck() { return *routeCheck_; }

    // The chart object inspector: shows a chosen result's object. Empty until
    // the inspector window exists. Gets the object's identifier and its chart
    // database.
    std::function<void(const std::array<uint8_t, 16>& objectId, const std::string& database)> selectObject;

private:
    void FillOwnShipList();
    void OnResultSelected(int row, bool centre);
    void OnAreaObject(const QByteArray& objectId, const QString& database);

    ProgramContext& context_;
    std::unique_ptr<alerts::ui::AlertListWindow> alertList_;
    std::unique_ptr<alerts::ui::RouteCheckWindow> routeCheck_;
    QTimer blink_;
};
