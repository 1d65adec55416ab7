// The camera target box: a click on the camera's aiming point attaches it
// to the cursor, a target clicked then carries it, a click on that target
// lets it go; the box names the target it follows.

#include <gtest/gtest.h>

#include <cstring>

#include "interaction/camera_target_box.h"
#include "interaction/mouse_handler.h"
#include "interaction_fixture.h"

namespace interaction::test {
namespace {

class CameraBoxTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        s.cameraBox.on = true;
        s.cameraBox.anchor = {500, 200};
        s.cameraBox.position = chart.At(60.01, 10.02);
        mouse = std::make_unique<MouseHandler>(s, chart, host, *clicks);
    }
    std::unique_ptr<MouseHandler> mouse;
};

TEST_F(CameraBoxTest, AClickAttachesTheAimToTheCursorUntilATargetIsChosen) {
    Click({505, 207});  // within 10 pixels of the aiming point
    EXPECT_TRUE(s.cameraBox.choosingPartner);
    EXPECT_EQ(s.zoomLevel, 10) << "the click went to the box, not to the zoom";
    mouse->MouseMove(300, 350);
    EXPECT_EQ(s.cameraBox.anchor, (ScreenPoint{300, 350}));
    EXPECT_EQ(s.cameraBox.position, s.cursorGeo);
    EXPECT_TRUE(s.cameraBox.refresh);
    const int paints = host.paints;
    mouse->MouseMove(310, 352);
    EXPECT_GT(host.paints, paints) << "the aim line follows the cursor at once";

    // A target under the next click becomes the camera's target.
    host.targetHit = true;
    host.selectedTarget = 17;
    Click({320, 360});
    EXPECT_FALSE(s.cameraBox.choosingPartner);
    EXPECT_EQ(s.cameraBox.partner, 17);
    mouse->MouseMove(100, 100);
    EXPECT_EQ(s.cameraBox.anchor, (ScreenPoint{310, 352})) << "the cursor no longer carries it";

    // Another target is only selected; the camera's target again lets it go.
    host.selectedTarget = 4;
    Click({200, 200});
    EXPECT_EQ(s.cameraBox.partner, 17);
    host.selectedTarget = 17;
    s.cameraBox.text1 = "NORDLYS";
    Click({320, 360});
    EXPECT_EQ(s.cameraBox.partner, -1);
    EXPECT_TRUE(s.cameraBox.text1.empty());
}

TEST_F(CameraBoxTest, OnTheOwnShipTheAimComesBeforeTheOwnShipData) {
    host.down.insert("AisBtn");
    host.ownShip = true;
    host.ownShipAt = {502, 198};
    Click({500, 200});
    EXPECT_TRUE(s.cameraBox.choosingPartner);
    EXPECT_TRUE(host.clickOrder.empty());
    Click({500, 200});  // the second click leaves the aim where it is
    EXPECT_FALSE(s.cameraBox.choosingPartner);
    Click({509, 196});  // beside the aim, still on the own ship
    EXPECT_TRUE(s.cameraBox.choosingPartner);
    host.ownShipAt = {520, 200};
    Click({525, 200});  // on the own ship, 25 pixels from the aim
    EXPECT_EQ(host.clickOrder, std::vector<std::string>{"own ship"});
    // With the camera off the box takes no click.
    s.cameraBox = CameraTargetBox{};
    s.cameraBox.anchor = {300, 300};
    Click({300, 300});
    EXPECT_FALSE(s.cameraBox.choosingPartner);
}

TEST(CameraBox, FollowsItsTargetWhenNotChoosing) {
    CameraTargetBox box;
    box.on = true;
    box.partner = 3;
    shell::Arpa_typ target;
    target.slotInUse = 257012345;
    target.kind = 4;
    target.lon = 1000;
    target.lat = 2000;
    std::strcpy(target.ais.stat.callSign, "LAZB7");
    CameraBoxFollowTarget(box, 2, target, {1, 1}, "R1", "R2");
    EXPECT_EQ(box.anchor, (ScreenPoint{}));  // another slot
    CameraBoxFollowTarget(box, 3, target, {40, 50}, "R1", "R2");
    EXPECT_EQ(box.anchor, (ScreenPoint{40, 50}));
    EXPECT_EQ(box.position, (GeoPoint{1000, 2000}));
    EXPECT_TRUE(box.refresh);
    EXPECT_EQ(box.text1, "MMSI 257012345");
    EXPECT_EQ(box.text2, "LAZB7");
    box.choosingPartner = true;
    CameraBoxFollowTarget(box, 3, target, {90, 90}, "R1", "R2");
    EXPECT_EQ(box.anchor, (ScreenPoint{40, 50})) << "a box waiting for a choice stays with the cursor";
}

TEST(CameraBox, TextsNameTheTarget) {
    struct Case {
        int kind, id;
        const char* name;
        const char* radar1;
        const char* first;
    } const cases[] = {
        {4, 257012345, "", "Radar 1", "MMSI 257012345"},
        {5, 12345, "", "Radar 1", "MMSI 000012345"},
        {4, 257012345, "NORDLYS", "Radar 1", "NORDLYS"},
        {0, 3007, "", "Radar 1", "Radar 2 ARPA 07"},
        {0, 1012, "", "Radar 1", "Radar 1 ARPA 12"},
        {0, 2003, "", "Radar 1", "Radar 1 ARPA 03"},
        {0, 4021, "", "Radar 1", "Radar 2 ARPA 21"},
        {0, 7, "", "Radar 1", " ARPA 07"},
        {3, 9004, "", "Radar 1", "TARGET ID 9004"},
        {0, 1005, "", "LongRadarName", "LongRada ARPA 05"},  // the radar's name cut to 8
    };
    for (const Case& c : cases) {
        shell::Arpa_typ t;
        t.kind = static_cast<uint8_t>(c.kind);
        t.slotInUse = c.id;
        std::strcpy(t.name, c.name);
        std::string first, second = "x";
        CameraBoxTexts(t, c.radar1, "Radar 2", &first, &second);
        EXPECT_EQ(first, c.first) << c.kind << " " << c.id;
        EXPECT_EQ(second, "") << "no call sign but for an AIS ship";
    }
}

}  // namespace
}  // namespace interaction::test
