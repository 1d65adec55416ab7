#pragma once

// A store in a temporary program folder, with recorded message boxes and a
// clock the test sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "userobjects/object_store.h"

namespace userobjects::test {

struct Box {
    BoxKind kind;
    std::string caption, text;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { Reopen(); }

    StoreHooks Hooks() {
        StoreHooks h;
        h.message = [this](BoxKind k, const std::string& c, const std::string& t) { boxes.push_back({k, c, t}); };
        h.askYesNo = [this](const std::string&, const std::string&) { return answerYes; };
        h.now = [this] { return now; };
        if (routeCheckKnown) h.routeCheckInForce = [this] { return routeCheck; };
        return h;
    }
    // The route check in force that route loads are told of; none when
    // routeCheckKnown is cleared before a Reopen.
    RouteCheckInForce routeCheck;
    bool routeCheckKnown = true;
    // A fresh store object on the same folder, as after a restart.
    void Reopen(StoreSettings settings = {}) {
        store.reset();
        settings.programFolder = dir.path();
        store = std::make_unique<TDbObj>(settings, Hooks());
        ASSERT_TRUE(store->OpenDatabase());
    }
    // A stored object of a type at a store position.
    int32_t AddObject(int type, int32_t lat, int32_t lon, const std::string& name = "", int16_t style = 1,
                      int32_t time = 0) {
        ObjectRecord r;
        r.type = static_cast<int16_t>(type);
        r.id = store->NewObjectId(type);
        r.lat1 = r.lat2 = lat;
        r.lon1 = r.lon2 = lon;
        r.time = time ? time : static_cast<int32_t>(now);
        r.style = style;
        r.SetName(name);
        EXPECT_EQ(store->AddObject(&r), 0);
        return r.id;
    }
    void AddPoint(int32_t id, int number, int32_t lat, int32_t lon) {
        PointRecord p;
        p.objectId = id;
        p.number = static_cast<int16_t>(number);
        p.lat = lat;
        p.lon = lon;
        store->SavePoint(p);
    }
    // A closed area (style 13: hatched) through corners given as (lat, lon)
    // store positions, the last one back at the first.
    int32_t AddArea(const std::string& name, int16_t style, const std::vector<std::pair<int32_t, int32_t>>& corners) {
        const int32_t id = AddObject(kLine, corners[0].first, corners[0].second, name, style);
        for (std::size_t i = 0; i < corners.size(); ++i) {
            PointRecord p;
            p.objectId = id;
            p.number = static_cast<int16_t>(i + 1);
            p.lat = corners[i].first;
            p.lon = corners[i].second;
            p.extra = 9999;  // the area marker
            store->SavePoint(p);
        }
        return id;
    }
    int PointCount(int32_t id) {
        int n = 0;
        store->ForEachPoint(id, [&](const PointRecord&) { return ++n, true; });
        return n;
    }

    testsupport::TempDir dir;
    std::unique_ptr<TDbObj> store;
    std::vector<Box> boxes;
    bool answerYes = false;
    int64_t now = 1700000000;  // 14 Nov 2023
};

}  // namespace userobjects::test
