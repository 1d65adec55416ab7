#pragma once

// The whole program as a watch runs it: with the bundled tide file, and the
// demo voyage or the splash when asked. Its test targets name both.

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>

#include "chart/view/widget/map_view_widget.h"
#include "chartinstall/chart_loader.h"
#include "chartinstall/ui/chart_loader_window.h"
#include "programs/pelvo3/charts/program_chart_installer.h"
#include "programs/pelvo3/running_program.h"
#include "sensors/own_ship.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "shell/globals.h"
#include "shell/settings_block.h"
#include "shell/settingsfile/settings_file_values.h"
#include "support/real_enc.h"

namespace runningprogram {

class WatchedProgramTest : public RunningProgramTest {
protected:
    using RunningProgramTest::Run;
    // `act` runs once the window shows, then the window closes.
    int Run(bool demo, const std::function<void(pelvo3::RunningProgram&)>& act, bool splash = false) {
        ::setenv("PELVO3_RUNTIME_DIR", home.path().c_str(), 1);
        ::setenv("PELVO_TIDE_FILE", PELVO_DEMO_TIDE_FILE, 1);
        if (demo)
            ::setenv("PELVO3_DEMO_VOYAGE", PELVO_DEMO_VOYAGE_DIR, 1);
        else
            ::unsetenv("PELVO3_DEMO_VOYAGE");
        pelvo3::whenRunning = [&act](pelvo3::RunningProgram& program) {
            act(program);
            program.window.close();
        };
        char name[] = "pelvo3";
        char noSplash[] = "/NOSPLASH";
        char* argv[] = {name, splash ? nullptr : noSplash, nullptr};
        const int result = pelvo3::RunProgram(splash ? 1 : 2, argv);
        pelvo3::whenRunning = nullptr;
        ::unsetenv("PELVO3_DEMO_VOYAGE");
        return result;
    }

    // The control the screen shows: the horizontal bar's or its twin on the
    // side bar (named with a "2"), whichever the screen's layout shows.
    // The bars are laid out a moment after the start: waits a little for it.
    template <class T>
    static T* Shown(pelvo3::RunningProgram& p, const char* name) {
        T* shown = nullptr;
        Until([&] {
            for (const QString& n : {QString::fromLatin1(name), QString::fromLatin1(name) + "2"})
                for (T* w : p.window.findChildren<T*>(n))
                    if (w->isVisible()) shown = w;
            return shown != nullptr;
        }, 5);
        return shown;
    }

    // A click on the chart, moved to first as a hand does.
    static void Click(pelvo3::RunningProgram& p, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QWidget& area = p.window.ChartArea();
        const QPointF local(at);
        const QPointF global = area.mapToGlobal(local);
        QMouseEvent move(QEvent::MouseMove, local, global, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, button, button, Qt::NoModifier);
        QApplication::sendEvent(&area, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&area, &release);
    }

    // The bar's own button once it takes clicks; the events it raised run.
    static void PressWhenEnabled(pelvo3::RunningProgram& p, const char* name) {
        auto* button = p.window.findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Until([button] { return button->isEnabled(); }, 10)) << name << " stays disabled";
        button->click();
        Settle();
    }

    static void ClickButton(pelvo3::RunningProgram& p, const char* name) {
        // The bar's own button, not a twin of the other bar.
        for (QAbstractButton* b : p.window.findChildren<QAbstractButton*>(name)) {
            b->click();
            return;
        }
        ADD_FAILURE() << "no button " << name;
    }

    // A route of three waypoints drawn on the chart from the route bar and
    // ended with the right button.
    static void DrawRoute(pelvo3::RunningProgram& p) {
        ClickButton(p, "RouteBtn");
        ClickButton(p, "btnDrawRt");
        const QSize area = p.window.ChartArea().size();
        Click(p, QPoint(area.width() / 3, area.height() / 2));
        Click(p, QPoint(area.width() / 2, area.height() / 2 - 40));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2));
        Click(p, QPoint(2 * area.width() / 3, area.height() / 2), Qt::RightButton);
    }

    // Real ENC sets through the chart loader, as the mariner picks each
    // folder and loads it; what the loader tells is added to `told`.
    static void LoadRealEncSets(pelvo3::RunningProgram& p, std::initializer_list<const char*> sets, std::string& told) {
        chartinstall::ChartLoader* loader = p.chartInstaller.Loader();
        chartinstall::ChartLoaderWindow* loaderWindow = p.chartInstaller.Window();
        ASSERT_TRUE(loader && loaderWindow);
        loaderWindow->askHook = [](const std::string&, const std::string&) { return true; };
        loaderWindow->informHook = [&told](const std::string& text, const std::string& caption) {
            told += caption + ": " + text + "\n";
        };
        loaderWindow->show();
        for (const char* set : sets) {
            const std::filesystem::path folder = testsupport::RealEncFolder() / set / "ENC_ROOT";
            loader->SetSourceFolder(folder.string());
            loader->DetectSource();
            const chartinstall::SourcePage page = loader->Source().page;
            ASSERT_TRUE(page == chartinstall::SourcePage::S57 || page == chartinstall::SourcePage::Media) << set;
            if (page == chartinstall::SourcePage::S57)
                loader->LoadS57Click();
            else
                loader->LoadMediaClick();
            ASSERT_TRUE(Until([&] {
                loader->TimerProgressTick();
                return !loader->Flags().busy && loader->Processing().stopCaption == "Return";
            }, 600)) << set << ": " << loader->Processing().label << "\n" << told;
            loader->ProcessingStopClick();
        }
        loaderWindow->hide();
    }

    // What a new process would hold before the program reads its folder again.
    static void ForgetProcessState() {
        shell::SettingsBlock = shell::SettingsRecord{};
        settingsfile::settingsFileValues = settingsfile::SettingsFileValues{};
        sensors::ResetOwnShipState();
        sensors::ResetSensorSources();
        sensors::ResetSentenceHandlers();
        // No sensor has reported yet.
        for (int32_t& t : shell::sensorTimeouts) t = 0;
    }
};

}  // namespace runningprogram
