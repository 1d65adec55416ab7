// The database status export's wait dialog: shown while the export runs, at
// the lower left corner of its window; a second request refused meanwhile, a
// failure told with its code, an exception in the export counted and told as
// a failure; an export stopped at the end is not told.
#include "manualupdate/ui/db_status_export_dialog.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace manualupdate::ui {
namespace {

TEST(DbStatusExportDialog, ShowsWhileRunningRefusesASecondAndTellsFailures) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    DbStatusExportDialog dialog(&owner);
    EXPECT_EQ(dialog.windowTitle(), "Kestra");
    std::vector<std::string> told;
    dialog.failed = [&told](const std::string& text) { told.push_back(text); };

    std::atomic<bool> release{false};
    std::atomic<int> runs{0};
    ASSERT_TRUE(dialog.StartExport([&](const std::atomic<bool>&) {
        ++runs;
        while (!release) std::this_thread::yield();
        return 0;
    }));
    EXPECT_TRUE(dialog.Running());
    EXPECT_EQ(dialog.frameGeometry().left(), owner.mapToGlobal(QPoint(0, 0)).x());
    EXPECT_EQ(dialog.frameGeometry().bottom(), owner.mapToGlobal(QPoint(0, owner.height() - 1)).y());
    EXPECT_FALSE(dialog.StartExport([&](const std::atomic<bool>&) { return ++runs, 0; })) << "one export at a time";
    release = true;
    dialog.WaitExported();
    EXPECT_FALSE(dialog.Running());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(told.empty());

    ASSERT_TRUE(dialog.StartExport([](const std::atomic<bool>&) { return static_cast<int32_t>(0x80004005u); }));
    dialog.WaitExported();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), "Database Status Export failed! (HR=0x80004005)");

    ASSERT_TRUE(
        dialog.StartExport([](const std::atomic<bool>&) -> int32_t { throw std::runtime_error("kernel gone"); }));
    dialog.WaitExported();
    EXPECT_EQ(dialog.Exceptions(), 1u);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), told.front());
    EXPECT_FALSE(dialog.Running());

    ASSERT_TRUE(dialog.StartExport([](const std::atomic<bool>& stop) {
        while (!stop) std::this_thread::yield();
        return static_cast<int32_t>(0x80004004u);  // E_ABORT
    }));
    dialog.StopExport();
    dialog.WaitExported();
    EXPECT_FALSE(dialog.Running());
    EXPECT_EQ(told.size(), 2u) << "a stop at the end is not a failure to tell";
}

}  // namespace
}  // namespace manualupdate::ui
