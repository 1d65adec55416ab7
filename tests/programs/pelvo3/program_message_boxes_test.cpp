// The running program's message boxes: each shows the text the language
// file gives its number, and a box that a cycle step or the start-up has
// to tell opens after that step, so the cycles go on while it shows.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "mainwindow/window_registry.h"
#include "programs/pelvo3/context/program_context.h"
#include "programs/pelvo3/frame/program_cycles.h"
#include "programs/pelvo3/display/program_display.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "reports/report_viewer.h"
#include "reports/ui/report_window.h"
#include "userobjects/object_store.h"
#include "userobjects/records.h"
#include "userobjects/store_files.h"
#include "platform/isam/isam_engine.h"

using namespace pelvo3;
using runningprogram::RunningProgramTest;
using runningprogram::Until;

namespace {

struct SeenBox {
    std::string caption;
    std::string text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool cycled = false;  // the one-second cycle ticked while it showed
};

// Reads each message box that shows and answers it once the one-second
// cycle has ticked under it, or after a bound when the cycle stands still.
class BoxAnswers : public QObject {
public:
    BoxAnswers() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { Look(); });
        timer_.start();
    }
    void Watch(RunningProgram& p) { program_ = &p; }
    std::vector<SeenBox> boxes;

private:
    std::time_t Clock() const {
        const cycles::SecondCycle* second = program_ ? program_->cycles.Second() : nullptr;
        return second ? second->ClockSeconds() : 0;
    }
    void Look() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(top);
            // Notices that hold nothing (the screen size at start) are not answered.
            if (!box || !box->isVisible() || !box->isModal()) continue;
            if (box != current_) {
                current_ = box;
                clockAtShow_ = Clock();
                shownAt_ = std::chrono::steady_clock::now();
            }
            // A clock of 0 at first: the cycles started under the box.
            const std::time_t now = Clock();
            const bool cycled = now != 0 && now > clockAtShow_;
            if (!cycled && std::chrono::steady_clock::now() - shownAt_ < std::chrono::seconds(15)) return;
            boxes.push_back({box->windowTitle().toStdString(), box->text().toStdString(), box->icon(), cycled});
            current_ = nullptr;
            box->button(QMessageBox::Ok)->click();
            return;
        }
    }

    RunningProgram* program_ = nullptr;
    QMessageBox* current_ = nullptr;
    std::time_t clockAtShow_ = 0;
    std::chrono::steady_clock::time_point shownAt_;
    QTimer timer_;
};

class ProgramMessageBoxes : public RunningProgramTest {
protected:
    // Starts the program, answers the first `expected` boxes of its start
    // and says what they showed.
    std::vector<SeenBox> StartBoxes(size_t expected) {
        BoxAnswers answers;
        Run([&](RunningProgram& p) {
            answers.Watch(p);
            Until([&] { return answers.boxes.size() >= expected; });
            EXPECT_TRUE(p.cycles.StartupCompleted());
        });
        return answers.boxes;
    }
    static void ExpectWarning(const SeenBox& box, const std::string& text) {
        EXPECT_EQ(box.caption, "Z-Ivi");
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, QMessageBox::Warning);
        EXPECT_TRUE(box.cycled) << "the box held the cycles: " << text;
    }
};

// No chart database installed: the language file's 102, then 115 for the
// empty list, each in a warning box; the start goes on under them.
TEST_F(ProgramMessageBoxes, AStartWithoutAChartDatabaseSaysSoInWarningBoxes) {
    std::filesystem::create_directories(home.file("Charts") / "Demo");  // the demo set is not imported again
    const std::vector<SeenBox> boxes = StartBoxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    ExpectWarning(boxes[0], "No chart database is installed.");
    ExpectWarning(boxes[1], "No chart database is selected.");
}

// The one selected database cannot be opened: 113, then 115.
TEST_F(ProgramMessageBoxes, ASelectedDatabaseThatCannotBeOpenedSaysSoInWarningBoxes) {
    std::filesystem::create_directories(home.file("Charts") / "Demo");
    std::ofstream(home.file("Charts") / "Demo" / "catalogue.db") << "not a catalogue\n";
    const std::vector<SeenBox> boxes = StartBoxes(2);
    ASSERT_EQ(boxes.size(), 2u);
    ExpectWarning(boxes[0], "A chart database could not be opened.");
    ExpectWarning(boxes[1], "No chart database is selected.");
}

// The demo set's first import cut short (its folder still holds the marker
// naming it, as a kill leaves it): the next start takes the load up and
// completes it, so the database opens and no box says it cannot be used.
TEST_F(ProgramMessageBoxes, ADemoSetLeftBeingLoadedIsCompletedAtTheNextStart) {
    Run([](RunningProgram& p) { ASSERT_TRUE(Started(p)); });
    const std::filesystem::path demo = home.file("Charts") / "Demo";
    ASSERT_TRUE(std::filesystem::is_directory(demo)) << "the first start installed no demo set";
    std::ofstream(demo / "ordan-updating.dat") << "Demo\n";
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        answers.Watch(p);
        ASSERT_TRUE(Until([&] { return p.cycles.StartupCompleted(); }));
        EXPECT_FALSE(Until([&] { return !answers.boxes.empty(); }, 2));
    });
    for (const SeenBox& box : answers.boxes) ADD_FAILURE() << box.caption << ": " << box.text;
    EXPECT_FALSE(std::filesystem::exists(demo / "ordan-updating.dat"));
}

// A write the user-object store cannot make (its point file closed under
// it): the warning opens once the write has returned, the cycles tick
// under it, and the store, rebuilt, takes and gives points again.
TEST_F(ProgramMessageBoxes, AFailedStoreWriteIsToldAfterTheWriteAndTheStoreIsRebuilt) {
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        answers.Watch(p);
        userobjects::TDbObj& store = *p.context.userObjects->store();
        ASSERT_EQ(store.engine().Close(userobjects::kPointFile), isam::kOk);
        userobjects::PointRecord point;
        point.objectId = 4242;
        point.number = 1;
        point.lat = 35300000;
        point.lon = 6400000;
        store.SavePoint(point);
        EXPECT_TRUE(answers.boxes.empty()) << "a box opened inside the write";
        EXPECT_TRUE(Until([&] { return !answers.boxes.empty(); }));
        store.SavePoint(point);
        userobjects::PointRecord back;
        EXPECT_EQ(store.ReadPoint(4242, 1, &back), 0);
        EXPECT_EQ(back.lat, point.lat);
    });
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "SavePoint ERROR, Database will be rebuilt!");
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(answers.boxes[0].cycled) << "the box held the cycles";
}

// A scale the main or the mini view refuses: the language file's 109 or
// 110, after the zoom's step has returned.
TEST_F(ProgramMessageBoxes, ARefusedZoomShowsTheLanguagesText) {
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        answers.Watch(p);
        ASSERT_NE(p.context.display, nullptr);
        display::ZoomControl& zoom = p.context.display->Zoom();
        ASSERT_TRUE(zoom.showMessage);
        zoom.showMessage(109);
        zoom.showMessage(110);
        EXPECT_TRUE(answers.boxes.empty()) << "a box opened inside the zoom";
        Until([&] { return answers.boxes.size() >= 2; });
    });
    ASSERT_EQ(answers.boxes.size(), 2u);
    ExpectWarning(answers.boxes[0], "The chart could not be zoomed to this scale.");
    ExpectWarning(answers.boxes[1], "The chart could not be zoomed.");
}

// An import's message waits for the ten-second run, which shows it once:
// the replaced primary route as a warning, a damaged archive as an error.
TEST_F(ProgramMessageBoxes, AnImportsMessageShowsAtTheNextTenSecondRunOnce) {
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        answers.Watch(p);
        ASSERT_NE(p.context.userObjects, nullptr);
        p.context.userObjects->QueueImportMessage(7);
        EXPECT_TRUE(answers.boxes.empty()) << "queued, not shown";
        p.cycles.TenSecondTick();
        ASSERT_EQ(answers.boxes.size(), 1u);
        p.cycles.TenSecondTick();
        EXPECT_EQ(answers.boxes.size(), 1u) << "shown once";
        p.context.userObjects->QueueImportMessage(1);
        p.cycles.TenSecondTick();
    });
    ASSERT_EQ(answers.boxes.size(), 2u);
    EXPECT_EQ(answers.boxes[0].caption, "Warning Primary Route!");
    EXPECT_EQ(answers.boxes[0].icon, QMessageBox::Warning);
    EXPECT_EQ(answers.boxes[1].caption, "rorivi.dat");
    EXPECT_EQ(answers.boxes[1].text, "Error un-zip !");
    EXPECT_EQ(answers.boxes[1].icon, QMessageBox::Critical);
}

// The report viewer hidden and no route report generator beside the
// program: the second's poll takes the failure and the box tells it, with
// the cycles going on while it shows.
TEST_F(ProgramMessageBoxes, AMissingReportGeneratorIsToldWithoutHoldingTheSecond) {
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        answers.Watch(p);
        auto* report = p.context.windows->Get<reports::ui::ReportWindow>(mainwindow::windowname::kReport);
        ASSERT_NE(report, nullptr);
        ASSERT_FALSE(report->isVisible());
        report->viewer().SetReportKind(reports::kRouteReport);
        std::string error;
        ASSERT_TRUE(report->viewer().SaveToPdf(home.file("route.pdf").string(), error)) << error;
        Until([&] { return !answers.boxes.empty(); });
    });
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Route Reporter error");
    EXPECT_NE(answers.boxes[0].text.find("is missing"), std::string::npos) << answers.boxes[0].text;
    EXPECT_TRUE(answers.boxes[0].cycled) << "the box held the second's poll";
}

// A recent own track the mariner deletes is kept, and the box says why in
// the language file's words.
TEST_F(ProgramMessageBoxes, AKeptTrackIsToldInTheLanguagesWords) {
    BoxAnswers answers;
    Run([&](RunningProgram& p) {
        ASSERT_TRUE(Started(p));
        answers.Watch(p);
        userobjects::TDbObj& store = *p.context.userObjects->store();
        userobjects::ObjectRecord track;
        track.type = userobjects::kTrack;
        track.id = store.NewObjectId(userobjects::kTrack);
        track.time = static_cast<int32_t>(std::time(nullptr) - 86400);
        track.style = 1;
        track.valueA = 50;  // 5 NM
        ASSERT_EQ(store.AddObject(&track), 0);
        for (int16_t n = 1; n <= 2; ++n) {
            userobjects::PointRecord point;
            point.objectId = track.id;
            point.number = n;
            point.lat = 35300000 + n * 1000;
            point.lon = 6400000;
            store.SavePoint(point);
        }
        store.ArmTrackDeleteWarning();
        store.DeleteObject(userobjects::kTrack, track.id);
        Until([&] { return !answers.boxes.empty(); });
        userobjects::ObjectRecord kept;
        EXPECT_EQ(store.ReadObject(userobjects::kTrack, track.id, &kept), 0);
    });
    ASSERT_EQ(answers.boxes.size(), 1u);
    EXPECT_EQ(answers.boxes[0].caption, "Info !");
    EXPECT_EQ(answers.boxes[0].text, "Past tracks younger than 93 days and longer than 0.1 NM are kept.");
}

}  // namespace
