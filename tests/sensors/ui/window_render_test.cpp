#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <set>

#include "sensors/ui/replay_dialog.h"
#include "sensors/ui/sensor_status_window.h"

using namespace sensors;
using namespace sensors::ui;

namespace rendertest {
// Distinct colours of an image, to tell a drawn window from an empty one.
int Colours(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}
}  // namespace rendertest

TEST(SensorWindowsRender, BothWindowsDrawTheirControls) {
    SensorSource sources[kSensorFunctionCount];
    int32_t timeouts[24] = {};
    int32_t primary = 0;
    uint8_t both = 0, swap = 0;
    SensorStatusLinks links;
    links.sources = sources;
    links.timeouts = timeouts;
    links.timeoutSlots = 24;
    links.position = {&primary, &both, &swap, true, nullptr, nullptr};
    SensorStatusWindow status(links);
    status.show();
    const QImage statusImage = status.grab().toImage();
    EXPECT_GE(statusImage.width(), 400);
    EXPECT_GE(statusImage.height(), 24 * 16);
    EXPECT_GT(rendertest::Colours(statusImage), 3);

    ReplayDialog replay({});
    replay.show();
    const QImage replayImage = replay.grab().toImage();
    EXPECT_GT(replayImage.width(), 100);
    EXPECT_GT(rendertest::Colours(replayImage), 3);
}
