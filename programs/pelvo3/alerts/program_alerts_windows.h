#pragma once

// The alert list window and the route-check results window of the program:
// registered with the program's window registry, made on first use, and
// wired to the alert manager and the main chart view's anti-grounding check.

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
#include "shell/common/hook_slots.h"

namespace mainwindow {
class WindowRegistry;
}  // namespace mainwindow

namespace pelvo3 {

struct ProgramContext;

// The results window's rows in scheme 0 day, 1 dusk or 2 night: dangers and
// the other objects in the scheme's listed pairs, the made-up rows in button
// face and window text, the current row on the selection colours.
alerts::ui::RouteCheckColours RouteCheckColoursOfScheme(int scheme);

class ProgramAlertWindows : public shell::HookOwner {
public:
    // Blinking of unacknowledged alerts in the list.
    static constexpr int kBlinkMs = 500;

    // Over the running alerts and the window registry of the context; without
    // an attached chart-area check the windows list but do not centre. The
    // windows are made hidden when first used.
    ProgramAlertWindows(ProgramContext& context, QWidget* mainWindow);
    // Closes both windows and takes them out of the registry.
    ~ProgramAlertWindows();
    ProgramAlertWindows(const ProgramAlertWindows&) = delete;
    ProgramAlertWindows& operator=(const ProgramAlertWindows&) = delete;

    // After every change of the alert set: a visible list is filled again.
    void OnAlertsChanged();
    // The anti-grounding lists of the last check; a visible own-ship list
    // is filled again.
    void TakeOwnShipResults(std::vector<alerts::RouteCheckRecord>& first,
                            std::vector<alerts::RouteCheckRecord>& second);

    // What the menus call. Without an alert manager there is no list to show.
    void ShowAlertList();
    void ShowOwnShipResults();

    // Made when first asked for; the list is null without an alert manager.
    alerts::ui::AlertListWindow* alertList();
    alerts::ui::RouteCheckWindow& routeCheck();

    // The chart object inspector: shows a chosen result's object. Empty until
    // the inspector window exists. Gets the object's identifier and its chart
    // database.
    PELVO_HOOK_SLOT(selectObject, void(const std::array<uint8_t, 16>& objectId, const std::string& database));

private:
    void FillOwnShipList();
    void OnResultSelected(int row, bool centre);
    void OnAreaObject(const QByteArray& objectId, const QString& database);

    std::unique_ptr<QWidget> MakeAlertList();
    std::unique_ptr<QWidget> MakeRouteCheck();
    // The list when it was made.
    alerts::ui::AlertListWindow* madeAlertList() const;

    ProgramContext& context_;
    mainwindow::WindowRegistry& windows_;
    QWidget* mainWindow_;
    QTimer blink_;
};

}  // namespace pelvo3
