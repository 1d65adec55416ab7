#include "programs/pelvo3/sensors/program_sensor_windows.h"

#include <QAbstractButton>
#include <QApplication>

#include <memory>

#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/context/program_voyage_replay.h"
#include "sensors/input_hooks.h"
#include "sensors/sensor_sources.h"
#include "sensors/ui/replay_dialog.h"
#include "sensors/ui/sensor_status_window.h"
#include "shell/settings_block.h"

namespace pelvo3 {

void RegisterSensorWindows(ProgramContext& context) {
    mainwindow::WindowRegistry& windows = *context.windows;
    windows.Register(mainwindow::windowname::kSensorStatus, [&context, &windows]() -> std::unique_ptr<QWidget> {
        sensors::ui::SensorStatusLinks links;
        links.sources = sensors::sensorSources;
        links.timeouts = context.records.sensorTimeouts.data();
        links.timeoutSlots = static_cast<int>(context.records.sensorTimeouts.size());
        links.position.primarySource = &context.records.primarySource;
        links.position.showBoth = &context.records.settings.shipPos2Show;
        links.position.swap = &context.records.settings.shipPosSwap;
        // The own track shows while "Track" is down; emptied, it is drawn afresh.
        links.position.trackVisible = [&context] { return context.records.settings.trackBtnDown != 0; };
        links.position.clearTrack = [&context] {
            shell::ClearPastTrack(context.records.settings);
            if (context.sensors.hooks.repaintOverlay) context.sensors.hooks.repaintOverlay();
        };
        links.showNetworkWindow = [&windows] { windows.Show(mainwindow::windowname::kNetworkUtilities); };
        // Keys the window does not use are the main window's keys.
        links.forwardKey = [&context](const QKeyEvent& key) {
            if (ForwardedKeys* keys = context.services.forwardedKeys) keys->ForwardedKey(key);
        };
        // Closed, it releases the Setup page's "Nmea input status" button.
        links.hidden = [] {
            for (QWidget* widget : QApplication::allWidgets())
                if (widget->objectName() == QLatin1String("btnNmeaData"))
                    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setChecked(false);
        };
        auto window = std::make_unique<sensors::ui::SensorStatusWindow>(std::move(links));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        return window;
    });
    windows.Register(mainwindow::windowname::kReplay, [&context]() -> std::unique_ptr<QWidget> {
        // The replay reader of the reports side, when it runs.
        auto hooks = context.reports ? context.reports->ReplayDialogHooks() : sensors::ui::ReplayHooks{};
        auto dialog = std::make_unique<sensors::ui::ReplayDialog>(std::move(hooks));
        dialog->setAttribute(Qt::WA_QuitOnClose, false);
        return dialog;
    });
}

void RefreshSensorWindows(ProgramContext& context) {
    if (!context.windows) return;
    auto* status = context.windows->Find<sensors::ui::SensorStatusWindow>(mainwindow::windowname::kSensorStatus);
    if (status && status->isVisible()) status->Update();
}

void UnregisterSensorWindows(ProgramContext& context) {
    if (!context.windows) return;
    context.windows->Unregister(mainwindow::windowname::kReplay);
    context.windows->Unregister(mainwindow::windowname::kSensorStatus);
}

}  // namespace pelvo3
