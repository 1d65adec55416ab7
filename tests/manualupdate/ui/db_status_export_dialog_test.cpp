// The database status export's wait dialog: shown while the export runs,
// a second request refused meanwhile, a failure told with its code, an
// exception in the export counted and told as a failure.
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
    ASSERT_TRUE(dialog.StartExport([&] {
        ++runs;
        while (!release) std::this_thread::yield();
        return 0;
    }));
    EXPECT_TRUE(dialog.Running());
    EXPECT_FALSE(dialog.StartExport([&] { return ++runs, 0; })) << "one export at a time";
    release = true;
    dialog.WaitExported();
    EXPECT_FALSE(dialog.Running());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(told.empty());

    ASSERT_TRUE(dialog.StartExport([] { return static_cast<int32_t>(0x80004005u); }));
    dialog.WaitExported();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.back(), "Database Status Export failed! (HR=0x80004005)");

    ASSERT_TRUE(dialog.StartExport([]() -> int32_t { throw std::runtime_error("kernel gone"); }));
    dialog.WaitExported();
    EXPECT_EQ(dialog.Exceptions(), 1u);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), told.front());
    EXPECT_FALSE(dialog.Running());
}

}  // namespace
}  // namespace manualupdate::ui
