#pragma once

// A mariner's line put straight into the running program's object store.

#include <QPoint>

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include "chart/view/map_view.h"
#include "programs/pelvo3/context/program_mariner_objects.h"
#include "programs/pelvo3/running_program.h"
#include "userobjects/object_store.h"
#include "userobjects/store_geo.h"

namespace runningprogram {

// A blue line through these screen points of the main view, stored now;
// returns its id.
inline int32_t StoreLineThrough(pelvo3::RunningProgram& p, const std::vector<QPoint>& at) {
    userobjects::TDbObj& store = *p.context.userObjects->store();
    userobjects::ObjectRecord r;
    r.type = userobjects::kLine;
    r.id = store.NewObjectId(userobjects::kLine);
    r.style = 2;
    r.time = static_cast<int32_t>(std::time(nullptr));
    std::vector<userobjects::PointRecord> points;
    for (QPoint xy : at) {
        GeoPoint g;
        EXPECT_TRUE(p.context.mainView->ToGeo(xy.x(), xy.y(), &g));
        userobjects::PointRecord pt;
        pt.objectId = r.id;
        pt.number = static_cast<int16_t>(points.size() + 1);
        pt.lat = userobjects::ToStoreUnits(g.lat);
        pt.lon = userobjects::ToStoreUnits(g.lon);
        pt.time = r.time;
        points.push_back(pt);
    }
    if (!points.empty()) {
        r.lat1 = points[0].lat;
        r.lon1 = points[0].lon;
    }
    EXPECT_EQ(store.AddObject(&r), 0);
    for (const userobjects::PointRecord& pt : points) store.SavePoint(pt);
    return r.id;
}

}  // namespace runningprogram
