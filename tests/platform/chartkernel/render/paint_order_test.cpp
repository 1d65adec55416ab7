// Items are painted by display priority, then fill, line, symbol and text
// within it, then the clip of the more detailed cell last, and otherwise in
// the order they came. A pick reports what was painted last first.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <algorithm>
#include <random>
#include <vector>

#include "platform/chartkernel/render/display_items.h"

namespace chartkernel {
namespace {

TEST(PaintOrder, PriorityThenLayerThenTheLaterClipThenArrival) {
    // `between`: items elsewhere after each of those picked, enough for the
    // order to be made in runs on several threads.
    for (const auto& [clips, between] : {std::pair{0, 0}, {3, 0}, {40, 0}, {40, 80}}) {
        SCOPED_TRACE(clips);
        SCOPED_TRACE(between);
        DisplayItems list;
        QPainterPath everywhere;
        everywhere.addRect(-100, -100, 200, 200);
        for (int c = 0; c < clips; ++c) list.AddClip(everywhere);
        // A square round the origin each, one object each (class code = index).
        std::mt19937 random(7 + clips);
        struct Made {
            uint8_t priority, layer;
            int16_t clip;
        };
        std::vector<Made> made;
        for (uint16_t i = 0; i < 600; ++i) {
            DrawnObject object;
            object.classCode = i;
            DisplayItem item;
            item.kind = ItemKind::Fill;
            item.object = list.AddObject(object);
            item.priority = static_cast<uint8_t>(random() % 10);
            item.layer = static_cast<uint8_t>(random() % 4);
            item.clip = static_cast<int16_t>(static_cast<int>(random() % (clips + 1)) - 1);
            item.first = static_cast<uint32_t>(list.points().size());
            for (QPointF p : {QPointF(-5, -5), QPointF(5, -5), QPointF(5, 5), QPointF(-5, 5)}) list.points().push_back(p);
            item.count = 4;
            item.firstPart = static_cast<uint32_t>(list.parts().size());
            list.parts().push_back(4);
            item.partCount = 1;
            item.bounds = QRectF(-5, -5, 10, 10);
            list.Add(item);
            made.push_back({item.priority, item.layer, item.clip});
            for (int b = 0; b < between; ++b) {
                DisplayItem far = item;
                far.priority = static_cast<uint8_t>(random() % 10);
                far.layer = static_cast<uint8_t>(random() % 4);
                far.clip = static_cast<int16_t>(static_cast<int>(random() % (clips + 1)) - 1);
                far.bounds = QRectF(1000, 1000, 10, 10);
                far.object = list.AddObject(DrawnObject{});
                list.Add(far);
            }
        }
        std::vector<uint16_t> expected(made.size());
        for (uint16_t i = 0; i < expected.size(); ++i) expected[i] = i;
        std::stable_sort(expected.begin(), expected.end(), [&](uint16_t a, uint16_t b) {
            const Made &x = made[a], &y = made[b];
            if (x.priority != y.priority) return x.priority < y.priority;
            if (x.layer != y.layer) return x.layer < y.layer;
            return x.clip > y.clip;
        });
        std::reverse(expected.begin(), expected.end());
        std::vector<uint16_t> picked;
        for (const DrawnObject& o : list.HitTest(QPointF(0, 0), 1.0)) picked.push_back(o.classCode);
        EXPECT_EQ(picked, expected);
    }
}

}  // namespace
}  // namespace chartkernel
