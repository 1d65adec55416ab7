#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <cstring>

#include "sensors/ui/sensor_status_model.h"
#include "sensors/ui/sensor_status_window.h"

using namespace sensors;
using namespace sensors::ui;

namespace statustest {

struct Table {
    SensorSource sources[kSensorFunctionCount];
    int32_t timeouts[24];
    Table() {
        for (auto& t : timeouts) t = -1;
    }
};

}  // namespace statustest
using statustest::Table;

TEST(SensorStatusModel, SourceIdAndStatusColumns) {
    Table t;
    t.sources[0].port = 3;
    t.sources[0].kind = 1;
    std::strcpy(t.sources[0].description, "GPS bridge");
    t.sources[1].port = 13;
    t.sources[2].port = 18;
    t.sources[2].kind = 10;
    t.sources[4].port = 19;
    std::strcpy(t.sources[4].sfi, "GP0001");
    t.sources[4].kind = 24;
    t.sources[7].kind = 9;
    t.sources[8].kind = 50;
    t.sources[12].kind = 32;
    t.sources[6].kind = 99;  // not in the speed-log list
    t.timeouts[0] = 5;
    t.timeouts[1] = 0;
    SensorStatusModel model;
    model.Fill(t.sources, t.timeouts, 24);
    struct Case {
        int row;
        const char* name;
        const char* source;
        const char* id;
        const char* status;
    } cases[] = {
        {0, "Position 1", "COM 3", "GGA", "data"},      {1, "Position 2", "IP 1", "GNS", "no data"},
        {2, "COG/SOG 1", "IP 6", "VTG", "no data"},     {3, "COG/SOG 2", " ---", "", "no data"},
        {4, "Heading 1", "GP0001", "THS", "no data"},   {6, "Speed Log", " ---", "", "no data"},
        {7, "Rd. targets 1", " ---", "TTM", "no data"}, {8, "Rd. targets 2", " ---", "TTD", "no data"},
        {9, "Rd. curs.1", " ---", "RSD", "no data"},    {11, "AiS", " ---", "AIxx", "no data"},
        {12, "Depth", " ---", "2000", "no data"},       {13, "Rel. wind", " ---", "2000", "no data"},
        {14, "Route", " ---", "RTE", "no data"},
    };
    for (const auto& c : cases) {
        const SensorStatusRow& row = model.row(c.row);
        EXPECT_EQ(row.name, c.name);
        EXPECT_EQ(row.source, c.source) << c.name;
        EXPECT_EQ(row.id, c.id) << c.name;
        EXPECT_EQ(row.status, c.status) << c.name;
    }
    EXPECT_EQ(model.row(0).description, "GPS bridge");
    t.timeouts[0] = 0;
    model.UpdateStatus(t.timeouts, 24);
    EXPECT_EQ(model.row(0).status, "no data");
}

TEST(PrimaryPositionChoice, EnabledOnlyWithBothPositionsAndNoDeadReckoning) {
    int32_t primary = 0;
    uint8_t both = 0, swap = 0;
    PrimaryPositionChoice choice({&primary, &both, &swap, true, nullptr, nullptr});
    int32_t timeouts[24] = {};
    EXPECT_TRUE(choice.Enabled(timeouts, 24));
    timeouts[1] = -1;
    EXPECT_FALSE(choice.Enabled(timeouts, 24));
    timeouts[1] = 3;
    primary = 2;
    EXPECT_FALSE(choice.Enabled(timeouts, 24));
}

TEST(PrimaryPositionChoice, DeadReckoningIsRefusedAndPositionTwoSwaps) {
    int32_t primary = 0;
    uint8_t both = 0, swap = 0;
    int cleared = 0;
    PrimaryPositionChoice choice({&primary, &both, &swap, true, [] { return true; }, [&] { ++cleared; }});
    EXPECT_EQ(choice.Choose(PrimaryPositionChoice::kDeadReckoning), 0);
    EXPECT_EQ(primary, 0);
    EXPECT_EQ(choice.Choose(PrimaryPositionChoice::kPosition2), 1);
    EXPECT_EQ(primary, 1);
    EXPECT_EQ(swap, 1);
    choice.SetShowBoth(true);
    EXPECT_EQ(both, 1);
    EXPECT_EQ(cleared, 1);

    primary = 7;  // outside 0..2: the priority flag decides
    PrimaryPositionChoice other({&primary, &both, &swap, false, nullptr, nullptr});
    EXPECT_EQ(other.InitialSelection(), 1);
    EXPECT_EQ(swap, 1);
}

TEST(SensorStatusWindow, ShowsTheRowsAndRefreshesTheStatus) {
    Table t;
    t.sources[0].port = 2;
    t.timeouts[0] = 4;
    t.timeouts[1] = 4;
    int32_t primary = 1;
    uint8_t both = 1, swap = 0;
    SensorStatusLinks links;
    links.sources = t.sources;
    links.timeouts = t.timeouts;
    links.timeoutSlots = 24;
    links.position = {&primary, &both, &swap, true, nullptr, nullptr};
    SensorStatusWindow window(links);
    window.show();
    EXPECT_EQ(window.grid()->item(0, 1)->text(), "COM 2");
    EXPECT_EQ(window.grid()->item(0, 4)->text(), "data");
    EXPECT_EQ(window.positionSelector()->currentIndex(), 1);
    EXPECT_TRUE(window.positionSelector()->isEnabled());
    EXPECT_TRUE(window.showBothBox()->isChecked());
    t.timeouts[0] = 0;
    t.timeouts[1] = -1;
    window.Update();
    EXPECT_EQ(window.grid()->item(0, 4)->text(), "no data");
    EXPECT_FALSE(window.positionSelector()->isEnabled());
}
