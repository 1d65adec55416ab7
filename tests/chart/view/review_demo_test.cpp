// The update review over the demo chart set as the chart manager attaches
// it: the harbour cell's update (a buoy moved and renamed, one deleted, one
// inserted) is collected while its issue date lies in the period and drawn
// highlighted over the chart.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "chart/manager/map_manager.h"
#include "tests/chart/view/view_fixture.h"

namespace viewtest {
namespace {

using namespace chartkernel;

double Day(int y, int m, int d) { return OleDateFromCivil(y, m, d); }

std::string NameOf(IGeoObject* o) {
    const AttributeValue* name = o && o->GetFeature() ? o->GetFeature()->Find(attr::OBJNAM) : nullptr;
    return name ? name->text : std::string();
}

class ReviewDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        if (!demo_.Open(&why)) GTEST_SKIP() << why;
        // Where the buoys stand, before and after the update.
        ComPtr<IGeoDataSet> cell;
        ASSERT_EQ(demo_.db->GetDataSet(DataSetIdFromCellName("AA5PELV1"), cell.Put()), S_OK);
        ComPtr<IGeoDataSet> base;
        ASSERT_EQ(demo_.db->GetDataSet(UpdateDataSetId(-1, DataSetIdFromCellName("AA5PELV1")), base.Put()), S_OK)
            << "the kernel keeps the base edition of an updated cell";
        ComPtr<IGeoObjectIterator> it;
        ASSERT_EQ(demo_.db->FindObjectsInRect(cell->GetCover(&cover_) == S_OK ? cover_ : GeoRect{}, it.Put()), S_OK);
        for (;;) {
            IGeoObject* raw = nullptr;
            uint32_t fetched = 0;
            if (it->Next(1, &raw, &fetched) != S_OK || !raw) break;
            ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(raw);
            const std::string name = NameOf(o.Get());
            if (name.find("buoy") != std::string::npos && !o->GetFeature()->points.empty())
                positions_[name] = o->GetFeature()->points[0];
        }
        // The state before the update: "Met buoy" and "Survey buoy" where they were.
        for (const char* name : {"Met buoy (moved)", "Wave buoy"}) ASSERT_TRUE(positions_.count(name)) << name;
        GUID met{}, survey{};
        FindGuids(&met, &survey);
        for (auto [guid, name] : {std::pair{met, "Met buoy"}, std::pair{survey, "Survey buoy"}}) {
            ComPtr<IGeoObject> old;
            ASSERT_EQ(base->GetObjectById(guid, old.Put()), S_OK) << name;
            positions_[name] = old->GetFeature()->points[0];
        }

        demo_.db = nullptr;  // the manager opens its own
        RegisterRenderClasses();
        manager_.SetRegistryFile((demo_.dir_.path() / "Registry.ini").string());
        ASSERT_EQ(manager_.Init("Demo"), 1);
        view_.BeginUpdate();
        ASSERT_EQ(view_.Init(&window_, chart::view::kMapViewMain), 1);
        chart::manager::TMapViewInitialValues values = DemoValues(15000);
        const GeoPoint a = positions_["Met buoy"], b = positions_["Wave buoy"];
        values.centreLat = (a.lat + b.lat) / 2;
        values.centreLon = (a.lon + b.lon) / 2;
        ASSERT_EQ(manager_.AddView(&view_, &values), 1);
        view_.EndUpdate(false);
        ASSERT_TRUE(WaitUntilSettled(view_));
    }
    void TearDown() override {
        if (view_.Owner()) manager_.RemoveView(view_.ViewId());
        view_.UnInit();
    }

    // The ids of the moved and the deleted buoy, from the update's change set.
    void FindGuids(GUID* met, GUID* survey) {
        ComPtr<IGeoDataSet> update;
        ASSERT_EQ(demo_.db->GetDataSet(UpdateDataSetId(1, DataSetIdFromCellName("AA5PELV1")), update.Put()), S_OK);
        ComPtr<IGeoObjectIterator> it;
        ASSERT_EQ(update->GetObjects(it.Put()), S_OK);
        for (;;) {
            IGeoObject* raw = nullptr;
            uint32_t fetched = 0;
            if (it->Next(1, &raw, &fetched) != S_OK || !raw) break;
            ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(raw);
            if (NameOf(o.Get()) == "Met buoy (moved)") o->GetGuid(met);
            if (NameOf(o.Get()) == "Survey buoy") o->GetGuid(survey);
        }
    }

    // What the review collects for a pass that drew the harbour cell.
    void Collect(std::multiset<std::string>* updated, std::multiset<std::string>* previous) {
        ASSERT_FALSE(view_.Databases().empty());
        ComPtr<IGeoDatabase> drawnAs;
        view_.Databases()[0].database->QueryInterface(IGeoDatabase::kIID, reinterpret_cast<void**>(drawnAs.Put()));
        const std::vector<DrawnObject> drawn{
            DrawnObject{GUID{}, DataSetIdFromCellName("AA5PELV1"), 0, reinterpret_cast<uintptr_t>(drawnAs.Get())}};
        chart::view::TMapReviewedList list;
        chart::view::TMapPreviousVersions versions;
        EXPECT_EQ(view_.CollectReviewedUpdates(&list, &versions, drawn), 0);
        for (const chart::view::TMapReviewedObject& e : list) {
            EXPECT_EQ(e.superseded, 0);
            updated->insert(NameOf(e.object.Get()));
        }
        for (const auto& o : versions) previous->insert(NameOf(o.Get()));
    }

    // Pixels around the buoy that differ between the two pictures.
    int ChangedAround(const QImage& a, const QImage& b, const std::string& buoy) {
        int32_t x = 0, y = 0;
        EXPECT_EQ(view_.GeoToScreen(positions_[buoy].lat, positions_[buoy].lon, &x, &y), 0);
        int changed = 0;
        for (int dy = -12; dy <= 12; ++dy)
            for (int dx = -12; dx <= 12; ++dx)
                if (a.valid(x + dx, y + dy) && a.pixel(x + dx, y + dy) != b.pixel(x + dx, y + dy)) ++changed;
        return changed;
    }

    DemoDatabase demo_;
    GeoRect cover_;
    std::map<std::string, GeoPoint> positions_;
    chart::manager::MapManager manager_;
    FakeWindow window_{640, 480};
    chart::view::MapView view_;
};

TEST_F(ReviewDemoTest, UpdateIssuedInThePeriodIsCollectedAndDrawnHighlighted) {
    const QImage plain = view_.Renderer().FrontSceneImage();
    ASSERT_FALSE(plain.isNull());
    const char* buoys[] = {"Met buoy (moved)", "Wave buoy", "Met buoy", "Survey buoy"};
    for (const char* b : buoys) {
        int32_t x = 0, y = 0;
        ASSERT_EQ(view_.GeoToScreen(positions_[b].lat, positions_[b].lon, &x, &y), 0);
        ASSERT_TRUE(plain.valid(x, y)) << b << " is on the picture";
    }

    // The update was issued on 10 December 2026.
    const double start = Day(2026, 12, 1), end = Day(2026, 12, 10);
    const uint64_t passes = view_.Renderer().PassCount();
    view_.SetUpdateReview(1, &start, 0, &end);
    ASSERT_TRUE(WaitFor([&] { return view_.Renderer().PassCount() > passes; }));
    ASSERT_TRUE(WaitUntilSettled(view_));
    std::multiset<std::string> updated, previous;
    Collect(&updated, &previous);
    EXPECT_EQ(updated, (std::multiset<std::string>{"Met buoy (moved)", "Wave buoy"}))
        << "the changed and the inserted buoy; the deleted one is not listed itself";
    EXPECT_EQ(previous, (std::multiset<std::string>{"Met buoy", "Survey buoy"}))
        << "the moved buoy as it was and the deleted buoy";

    const QImage reviewed = view_.Renderer().FrontSceneImage();
    for (const char* b : buoys) EXPECT_GT(ChangedAround(plain, reviewed, b), 20) << b << " is highlighted";
}

TEST_F(ReviewDemoTest, PeriodsWithoutTheIssueDateReviewNothing) {
    const QImage plain = view_.Renderer().FrontSceneImage();
    struct Period {
        const char* what;
        double start, end;
    } const periods[] = {
        {"ends the day before the issue", Day(2026, 11, 1), Day(2026, 12, 9)},
        {"starts the day after", Day(2026, 12, 11), Day(2026, 12, 31)},
    };
    for (const Period& p : periods) {
        const uint64_t passes = view_.Renderer().PassCount();
        view_.SetUpdateReview(1, &p.start, 0, &p.end);
        ASSERT_TRUE(WaitFor([&] { return view_.Renderer().PassCount() > passes; })) << p.what;
        ASSERT_TRUE(WaitUntilSettled(view_));
        std::multiset<std::string> updated, previous;
        Collect(&updated, &previous);
        EXPECT_TRUE(updated.empty()) << p.what;
        EXPECT_TRUE(previous.empty()) << p.what;
        const QImage image = view_.Renderer().FrontSceneImage();
        for (const char* b : {"Met buoy (moved)", "Wave buoy", "Met buoy", "Survey buoy"})
            EXPECT_EQ(ChangedAround(plain, image, b), 0) << p.what << ": " << b;
    }
}

}  // namespace
}  // namespace viewtest
