// Update review: the period rules, the settings reaching the kernel table,
// the update data-set lookup and the highlighted drawing of given objects.

#include <gtest/gtest.h>

#include <QDate>
#include <QPainter>
#include <cstring>

#include "chart/manager/map_manager.h"
#include "tests/chart/view/view_fixture.h"

using namespace chart::view;

namespace viewtest {
namespace {

using namespace chartkernel;

double Date(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0) { return OleDateFromCivil(y, m, d, hh, mm, ss); }

TEST(UpdateReview, PeriodIncludesTheWholeEndDay) {
    const double start = Date(2024, 3, 1), end = Date(2024, 3, 10) + 1.0;
    EXPECT_TRUE(IsReviewedIssueDate(Date(2024, 3, 10, 23, 0, 0), start, end, true));
    EXPECT_FALSE(IsReviewedIssueDate(WholeSecondDate(Date(2024, 3, 11, 0, 0, 1)), start, end, true));
    EXPECT_FALSE(IsReviewedIssueDate(Date(2024, 3, 11), start, end, true)) << "issued on the day after the period";
    EXPECT_TRUE(IsReviewedIssueDate(Date(2024, 3, 1), start, end, true));
    EXPECT_FALSE(IsReviewedIssueDate(Date(2024, 2, 29, 23, 59, 59), start, end, true));
    EXPECT_TRUE(IsReviewedIssueDate(Date(2030, 1, 1), start, end, false)) << "open-ended";
    EXPECT_EQ(WholeSecondDate(Date(2024, 3, 1, 12, 0, 0) + 0.4 / 86400.0), Date(2024, 3, 1, 12, 0, 0));
}

TEST(UpdateReview, WhatCountsAsAChange) {
    const double s = Date(2024, 3, 1), e = Date(2024, 3, 10), other = Date(2024, 3, 2);
    const UpdateReviewState off{};
    const UpdateReviewState closed{true, s, true, e + 1.0};
    const UpdateReviewState open{true, s, false, e + 1.0};
    struct Case {
        const char* what;
        UpdateReviewState stored;
        bool on;
        const double* start;
        bool openEnded;
        const double* end;
        bool changes;
    } const cases[] = {
        {"on without a start", off, true, nullptr, true, nullptr, false},
        {"closed without an end", off, true, &s, false, nullptr, false},
        {"switching on", off, true, &s, true, nullptr, true},
        {"switching off when on", closed, false, nullptr, true, nullptr, true},
        {"switching off when off", off, false, nullptr, true, nullptr, false},
        {"same closed period", closed, true, &s, false, &e, false},
        {"other start", closed, true, &other, false, &e, true},
        {"other end", closed, true, &s, false, &other, true},
        {"closed to open", closed, true, &s, true, nullptr, true},
        {"same open period", open, true, &s, true, nullptr, false},
        {"open to closed", open, true, &s, false, &e, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateReviewChanges(c.stored, c.on, c.start, c.openEnded, c.end), c.changes) << c.what;
}

TEST(UpdateReview, SettingsReachTheKernelTable) {
    MapView view;
    chart::manager::MapManager manager;
    view.owner = &manager;
    const double s = Date(2024, 3, 1), e = Date(2024, 3, 10);
    view.SetUpdateReview(1, &s, 0, &e);
    EXPECT_TRUE(view.UpdateReviewOn());
    Variant v;
    ASSERT_EQ(view.GetKernelProperty(127, &v), S_OK);
    EXPECT_EQ(v, Variant::I4(1));
    ASSERT_EQ(view.GetKernelProperty(128, &v), S_OK);
    EXPECT_EQ(v, Variant::Date(s));
    ASSERT_EQ(view.GetKernelProperty(129, &v), S_OK);
    EXPECT_EQ(v, Variant::Date(e + 1.0));
    double date = 0;
    EXPECT_TRUE(manager.DateDependentFilter(&date));
    EXPECT_EQ(date, e + 1.0);

    // Open-ended: today + 2 days as the end the kernel sees.
    view.SetUpdateReview(1, &s, 1, nullptr);
    ASSERT_EQ(view.GetKernelProperty(129, &v), S_OK);
    const double today = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    EXPECT_EQ(v, Variant::Date(today + 2.0));
    EXPECT_FALSE(manager.DateDependentFilter(nullptr));

    view.SetUpdateReview(0, nullptr, 1, nullptr);
    ASSERT_EQ(view.GetKernelProperty(127, &v), S_OK);
    EXPECT_EQ(v, Variant::I4(0));
    view.owner = nullptr;

    view.SetDisplayTimes(Date(2024, 5, 6, 7, 8, 9) + 0.3 / 86400.0, Date(2024, 5, 6, 5, 8, 9));
    ASSERT_EQ(view.GetKernelProperty(13, &v), S_OK);
    EXPECT_EQ(v, Variant::Date(Date(2024, 5, 6, 7, 8, 9)));
    ASSERT_EQ(view.GetKernelProperty(63, &v), S_OK);
    EXPECT_EQ(v, Variant::Date(Date(2024, 5, 6, 5, 8, 9)));
}

// An iterator over fixed data-set ids.
class IdIterator final : public ObjectBase<IdIterator, IGeoDataSetIterator> {
public:
    explicit IdIterator(std::vector<GUID> ids) : ids_(std::move(ids)) {}
    HRESULT GetDatabase(IGeoDatabase**) override { return E_NOTIMPL; }
    HRESULT SetCover(const GeoCover*, uint32_t, uint32_t) override { return S_OK; }
    HRESULT NextIds(uint32_t n, GUID* ids, uint32_t* fetched) override {
        *fetched = 0;
        if (n == 0) return S_OK;
        if (at_ >= ids_.size()) return S_FALSE;
        ids[0] = ids_[at_++];
        *fetched = 1;
        return S_OK;
    }
    HRESULT Next(uint32_t, IGeoDataSet**, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Skip(uint32_t) override { return E_NOTIMPL; }
    HRESULT Reset() override {
        at_ = 0;
        return S_OK;
    }
    HRESULT Clone(IGeoDataSetIterator**) override { return E_NOTIMPL; }
    HRESULT GetCount(uint32_t* count) override {
        *count = static_cast<uint32_t>(ids_.size());
        return S_OK;
    }

private:
    std::vector<GUID> ids_;
    size_t at_ = 0;
};

TEST(UpdateReview, UpdateDataSetsAreFoundByTheirCellIdentifier) {
    std::string why;
    DemoDatabase demo;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    const GUID harbour = DataSetIdFromCellName("AA5PELV1"), approach = DataSetIdFromCellName("AA4PELV1");
    uint8_t cell[8];
    CellIdentifierOf(harbour, cell);
    EXPECT_EQ(std::memcmp(cell, "AA5PELV1", 8), 0);
    const GUID update2 = UpdateDataSetId(2, cell);
    EXPECT_EQ(UpdateNumberOf(update2), 2);
    EXPECT_EQ(UpdateNumberOf(UpdateDataSetId(-1, cell)), -1);

    // Base cells never pass as updates; ids naming the cell at the end do,
    // and the iterator's end is E_NOINTERFACE. The kernel opens no data set
    // for an update id it does not hold, so the search goes on past it.
    auto it = IdIterator::Create(std::vector<GUID>{approach, harbour, update2});
    ComPtr<IGeoDataSet> found;
    EXPECT_EQ(FindUpdateDataset(demo.db.Get(), cell, it.Get(), found.Put()), E_NOINTERFACE);
    EXPECT_EQ(found.Get(), nullptr);
    EXPECT_EQ(FindUpdateDataset(nullptr, cell, it.Get(), found.Put()), E_POINTER);
}

TEST(UpdateReview, ReviewedObjectsAreDrawnHighlightedAndHiddenGroupsStayHidden) {
    std::string why;
    DemoDatabase demo;
    if (!demo.Open(&why)) GTEST_SKIP() << why;
    FakeWindow window(400, 300);
    MapView view;
    ASSERT_EQ(view.Init(&window, kMapViewMain), 1);
    AttachView(view, demo.db.Get(), DemoValues(20000));
    ComPtr<IPresentationLibrary> library;
    ASSERT_EQ(CreatePresentationLibrary(library.Put()), S_OK);
    ComPtr<IUnknown> presentation;
    ASSERT_EQ(library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put()), S_OK);
    ComPtr<IGeoDraw> draw;
    ASSERT_EQ(library->GetDrawObject(draw.Put()), S_OK);

    // Two objects of the harbour cell: one reviewed as updated, one as a previous version.
    ComPtr<IGeoDataSet> dataset;
    ASSERT_EQ(demo.db->GetDataSet(DataSetIdFromCellName("AA5PELV1"), dataset.Put()), S_OK);
    ComPtr<IGeoObjectIterator> objects;
    ASSERT_EQ(dataset->GetObjects(objects.Put()), S_OK);
    TMapReviewedList list;
    TMapPreviousVersions previous;
    for (;;) {
        IGeoObject* raw = nullptr;
        uint32_t fetched = 0;
        if (objects->Next(1, &raw, &fetched) != S_OK || !raw) break;
        ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(raw);
        int32_t cls = 0;
        o->GetClass(&cls);
        if (cls == objclass::LNDARE && list.empty()) list.push_back(TMapReviewedObject{o, 0});
        if (cls == objclass::DEPCNT && previous.empty()) previous.push_back(o);
    }
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(previous.size(), 1u);

    QImage image(400, 300, QImage::Format_ARGB32);
    QPainter painter(&image);
    ClientRect centred;
    CentredClientRect(window.GetClientRect(), &centred, nullptr, nullptr);
    GeoCanvas canvas{};
    canvas.dc = &painter;
    canvas.left = centred.left;
    canvas.top = centred.top;
    canvas.right = centred.right;
    canvas.bottom = centred.bottom;
    canvas.draw = draw.Get();
    canvas.projection = view.CanvasProjection();
    canvas.viewport = view.CanvasViewport();
    const CMDispParams pass{};
    draw->PendingItems().Clear();
    view.DrawReviewedUpdates(presentation.Get(), &canvas, pass, list, previous);
    EXPECT_FALSE(draw->PendingItems().empty()) << "the reviewed objects are portrayed";
    Variant highlight;
    ComPtr<IGeoProperties> props;
    ASSERT_EQ(presentation.As(&props), S_OK);
    props->GetProperty(5, &highlight);
    EXPECT_EQ(highlight, Variant::I4(0)) << "highlighting is switched off again";

    // Objects the view's class filter hides are not drawn by the review either.
    std::vector<int32_t> block(228, 0);
    block[static_cast<size_t>(MapView::ObjectClassSlot(objclass::LNDARE))] = -1;
    block[static_cast<size_t>(MapView::ObjectClassSlot(objclass::DEPCNT))] = -1;
    view.SetObjectClassFilter(block.data());
    draw->PendingItems().Clear();
    view.DrawReviewedUpdates(presentation.Get(), &canvas, pass, list, previous);
    EXPECT_TRUE(draw->PendingItems().empty());
    view.UnInit();
}

}  // namespace
}  // namespace viewtest
