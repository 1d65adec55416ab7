#include "manualupdate/manual_update_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "manualupdate/chart_catalogue_tree.h"
#include "manualupdate/feature_reading.h"
#include "platform/chartkernel/manual_updates.h"
#include "tools/s57demo/s57_cell.h"
#include "support/demo_database.h"
#include "support/demo_positions.h"
#include "support/temp_dir.h"

namespace manualupdate {
namespace {

namespace fs = std::filesystem;
using namespace chartkernel;

// The demo database through the manager's window-side needs, recording
// what the manager shows and answering its questions.
class RecordingHost : public ManualUpdateHost {
public:
    explicit RecordingHost(ComPtr<IGeoDatabase> db) : db_(std::move(db)) {}
    bool ChartReady() const override { return true; }
    std::vector<std::string> DatabaseNames() const override { return {"(S57-DEMO)"}; }
    HRESULT GetManualUpdate(const std::string& name, ComPtr<IManualUpdate>* out) override {
        if (name != "(S57-DEMO)") return E_FAIL;
        ComPtr<IManualUpdate> mu;
        HRESULT hr = CreateInstance(CLSID_ManualUpdate, &mu);
        if (FAILED(hr)) return hr;
        mu->Attach(db_.Get(), 0);
        *out = mu;
        return S_OK;
    }
    void RedrawCharts() override { ++redraws; }
    void HighlightObject(const GUID* key) override { highlighted = key ? *key : GUID{}; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    bool Ask(const std::string& text) override {
        questions.push_back(text);
        return answer;
    }
    bool AskRespondent(std::string* respondent, std::string* information) override {
        *respondent = "OOW";
        *information = information_;
        return !cancelRespondent;
    }

    bool ShowChart(const std::string& database, const GUID& cell) override {
        shownCharts.push_back(database + " " + CellName(cell));
        return true;
    }
    bool CurrentChart(std::string* database, int32_t* agency, std::string* cell) const override {
        if (legendCell.empty()) return false;
        *database = "(S57-DEMO)";
        *agency = 1810;
        *cell = legendCell;
        return true;
    }
    static std::string CellName(const GUID& cell) {
        uint8_t b[16];
        GuidToBytes(cell, b);
        return std::string(reinterpret_cast<const char*>(b), 8);
    }

    std::vector<std::string> messages, questions, shownCharts;
    std::string legendCell;
    bool answer = true;
    bool cancelRespondent = false;
    std::string information_ = "NtM 12/26";
    int redraws = 0;
    GUID highlighted;

private:
    ComPtr<IGeoDatabase> db_;
};

class ManualUpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = PELVO_DEMO_ENC_ROOT;
        if (!fs::exists(fs::path(root_) / "AA5PELV1" / "AA5PELV1.000")) GTEST_SKIP() << "no demo data in " << root_;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "(S57-DEMO)", root_, &db_), "");
        host_ = std::make_unique<RecordingHost>(db_);
        manager_ = std::make_unique<ManualUpdateManager>(host_.get());
        ASSERT_TRUE(manager_->LoadCatalogue(PELVO_DEFAULTS_DIR, "/nonexistent")) << host_->messages.front();
        manager_->SetDatabase("(S57-DEMO)");
    }
    void TearDown() override { SetChartArea(""); }

    // A position inside the harbour cell, metres from its south-west corner.
    GeoPoint Harbour(double dx, double dy) const {
        for (const auto& c : s57demo::demoCells())
            if (c.usageBand == 5) return testsupport::DemoPoint(c.west + dx, c.south + dy);
        return {};
    }
    // The object on the chart, or none when it is not drawn.
    bool OnChart(const GUID& key, Feature* out = nullptr) {
        ComPtr<IGeoObject> object;
        if (FAILED(db_->GetObject(key, object.Put())) || !object) return false;
        if (out) *out = *object->GetFeature();
        return true;
    }
    GUID ObjectOf(const GUID& updateKey) { return manager_->ObjectOfKey(updateKey); }

    std::string root_;
    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
    std::unique_ptr<RecordingHost> host_;
    std::unique_ptr<ManualUpdateManager> manager_;
};

TEST_F(ManualUpdateManagerTest, AddsPointLineAndAreaIntoTheMostDetailedCell) {
    struct Case {
        const char* entry;
        VertexKind kind;
        std::vector<GeoPoint> vertices;
        GeometryKind drawn;
        int image;
    } cases[] = {
        {"Wreck", VertexKind::Point, {Harbour(300, 300)}, GeometryKind::Point, kImagePoint},
        {"Submarine cable", VertexKind::Line, {Harbour(100, 100), Harbour(400, 120), Harbour(600, 500)}, GeometryKind::Line, kImageLine},
        // Entered anticlockwise: stored clockwise.
        {"Restricted area", VertexKind::Area, {Harbour(100, 600), Harbour(100, 400), Harbour(300, 400), Harbour(300, 600)}, GeometryKind::Area, kImageArea},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager_->StartNewObject(c.entry, {}, c.kind, true)) << c.entry;
        std::vector<GeoPoint> vertices = c.vertices;
        GUID updateKey;
        ASSERT_TRUE(manager_->SaveEdit(&vertices, c.kind, &updateKey)) << c.entry;
        ASSERT_FALSE(updateKey.IsNull()) << c.entry << ": " << (host_->messages.empty() ? "" : host_->messages.back());
        HistoryItem* update = manager_->FindHistoryItem(updateKey);
        ASSERT_NE(update, nullptr);
        EXPECT_EQ(update->status, kMuStatusAdded);
        EXPECT_EQ(update->image, kImageAdded);
        EXPECT_EQ(update->user, "OOW");
        EXPECT_EQ(update->information, "NtM 12/26");
        EXPECT_EQ(update->text.rfind("Added   ", 0), 0u);
        EXPECT_NE(update->date, DBL_MAX);
        EXPECT_EQ(update->parent->image, c.image);
        EXPECT_EQ(update->parent->parent->text, "AA5PELV1");
        Feature drawn;
        ASSERT_TRUE(OnChart(ObjectOf(updateKey), &drawn)) << c.entry;
        EXPECT_EQ(drawn.kind, c.drawn);
        if (c.kind == VertexKind::Area) {
            ASSERT_EQ(drawn.points.size(), 5u);  // closed
            EXPECT_EQ(RingOrientation(drawn.points.data(), 4), 1);
            EXPECT_EQ(vertices.size(), 5u);  // the window's list is closed too
        }
        ASSERT_NE(drawn.Find(kMetaUser), nullptr);
    }
    ASSERT_EQ(manager_->History().size(), 1u);
    EXPECT_EQ(manager_->History()[0]->children.size(), 3u);
    EXPECT_GE(host_->redraws, 3);
}

TEST_F(ManualUpdateManagerTest, ModifiesHidesShowsDeletesAndRejects) {
    ASSERT_TRUE(manager_->StartNewObject("Wreck", {}, VertexKind::Point, true));
    std::vector<GeoPoint> at{Harbour(300, 300)};
    GUID added;
    ASSERT_TRUE(manager_->SaveEdit(&at, VertexKind::Point, &added));
    GUID object = ObjectOf(added);
    EXPECT_EQ(manager_->GetEditState(object), EditState::Editable);

    // The dataset node tells the cell: its name as file and source code, its
    // agency by name on both agency lines, its level the usage band.
    {
        ASSERT_FALSE(manager_->History().empty());
        manager_->SelectHistory(manager_->History().front().get());
        const std::vector<std::string>& info = manager_->InfoLines();
        auto line = [&](const std::string& label) {
            for (const std::string& l : info)
                if (l.rfind(label + " : ", 0) == 0) return l.substr(label.size() + 3);
            return std::string("(missing)");
        };
        const std::string cell = line("DataSet filename").substr(0, 8);
        EXPECT_EQ(line("DataSet filename"), cell + ".000");
        EXPECT_EQ(line("Source identification code"), cell);
        const std::string agency = AgencyName(s57demo::kDemoAgency);
        EXPECT_EQ(line("Producing agency"), agency.empty() ? std::to_string(s57demo::kDemoAgency) : agency);
        EXPECT_EQ(line("Source producing agency"), line("Producing agency"));
        const int intendedUsage = std::stoi(line("Intended usage"));
        EXPECT_EQ(line("Level"), std::to_string(UsageBandBit(intendedUsage))) << ::testing::PrintToString(info);
    }

    // Attributes: a real value is kept at full precision; text that is no number is refused.
    ASSERT_TRUE(manager_->EditAttributes(object));
    std::string why;
    int32_t valsou = 179;
    EXPECT_FALSE(manager_->SetAttributeText(valsou, "deep", &why));
    ASSERT_TRUE(manager_->SetAttributeText(valsou, "12.345678", &why)) << why;
    ASSERT_TRUE(manager_->SetAttributeText(116, "Old hulk", &why));
    GUID modified;
    ASSERT_TRUE(manager_->SaveEdit(nullptr, VertexKind::Point, &modified));
    Feature f;
    ASSERT_TRUE(OnChart(object, &f));
    EXPECT_DOUBLE_EQ(f.Find(valsou)->real, 12.345678);
    EXPECT_EQ(f.Find(116)->text, "Old hulk");
    EXPECT_EQ(manager_->FindHistoryItem(modified)->status, kMuStatusModified);
    // Showing and saving again without an edit changes nothing.
    ASSERT_TRUE(manager_->EditAttributes(object));
    for (const AttributeRow& row : manager_->AttributeRows()) {
        if (row.code == valsou) {
            EXPECT_EQ(row.value, "12.345678");
        }
    }
    GUID again;
    ASSERT_TRUE(manager_->SaveEdit(nullptr, VertexKind::Point, &again));
    ASSERT_TRUE(OnChart(object, &f));
    EXPECT_DOUBLE_EQ(f.Find(valsou)->real, 12.345678);

    // Geometry: moved.
    std::vector<GeoPoint> vertices;
    VertexKind kind;
    ASSERT_TRUE(manager_->EditMetrics(object, &vertices, &kind));
    ASSERT_EQ(vertices.size(), 1u);
    vertices[0] = Harbour(350, 320);
    GUID moved;
    ASSERT_TRUE(manager_->SaveEdit(&vertices, kind, &moved));
    ASSERT_TRUE(OnChart(object, &f));
    EXPECT_EQ(f.points.front(), Harbour(350, 320));
    EXPECT_EQ(manager_->FindHistoryItem(moved)->image, kImageMoved);

    // Hide and show: no respondent, off the chart and back.
    host_->cancelRespondent = true;
    GUID hidden;
    ASSERT_TRUE(manager_->HideObject(object, &hidden));
    EXPECT_FALSE(OnChart(object));
    EXPECT_EQ(manager_->GetEditState(object), EditState::HiddenUpdate);
    HistoryItem* objectItem = manager_->FindHistoryItem(object);
    ASSERT_NE(objectItem, nullptr);
    EXPECT_NE(objectItem->text.find("(Removed from display)"), std::string::npos);
    manager_->SelectHistory(objectItem);
    EXPECT_FALSE(manager_->Buttons().hideMode);
    GUID shown;
    ASSERT_TRUE(manager_->ShowObject(object, &shown));
    EXPECT_TRUE(OnChart(object));
    EXPECT_EQ(manager_->FindHistoryItem(object)->text.find("(Removed"), std::string::npos);
    host_->cancelRespondent = false;

    // Reject the last update (the show): hidden again.
    ASSERT_TRUE(manager_->RejectUpdate(shown));
    EXPECT_FALSE(OnChart(object));
    EXPECT_EQ(host_->questions.back(), "Reject update ?");

    // Delete a chart object of the cell itself.
    ComPtr<IGeoObjectIterator> it;
    ASSERT_EQ(db_->FindObjectsAt(Harbour(300, 300), 1 << 20, it.Put()), S_OK);
    GUID chartObject;
    for (ComPtr<IGeoObject> o; it->Next(1, o.Put(), nullptr) == S_OK; o = nullptr) {
        int32_t cls = 0;
        o->GetClass(&cls);
        std::string acronym;
        if (cls != 42 && cls != 71 && S57Dictionary().ClassAcronym(cls, &acronym) &&
            manager_->Catalogue().FindClassByAcronym(acronym, nullptr)) {
            o->GetGuid(&chartObject);
            break;
        }
    }
    ASSERT_FALSE(chartObject.IsNull()) << "no catalogued chart object near the wreck";
    {
        GUID deleted;
        ASSERT_TRUE(manager_->DeleteObject(chartObject, &deleted));
        EXPECT_FALSE(OnChart(chartObject));
        EXPECT_EQ(manager_->GetEditState(chartObject), EditState::Deleted);
        manager_->SelectHistory(manager_->FindHistoryItem(deleted));
        EXPECT_FALSE(manager_->Buttons().editAttributes);
    }

    // Reject all of the cell: the chart is as imported.
    HistoryItem* dataset = manager_->History().front().get();
    ASSERT_TRUE(manager_->RejectUpdate(dataset->key));
    EXPECT_TRUE(manager_->History().empty());
    EXPECT_FALSE(OnChart(object));
    if (!chartObject.IsNull()) {
        EXPECT_TRUE(OnChart(chartObject));
    }
}

TEST_F(ManualUpdateManagerTest, RefusedInputLeavesTheDatabaseUnchanged) {
    struct Case {
        const char* entry;
        VertexKind kind;
        std::vector<GeoPoint> vertices;
        const char* message;
    } cases[] = {
        {"Wreck", VertexKind::Point, {}, "Sorry, but it's impossible to save object without coordinates"},
        {"Submarine cable", VertexKind::Line, {Harbour(1, 1)}, "Sorry, but it's impossible to save line object with less than two coordinates"},
        {"Restricted area", VertexKind::Area, {Harbour(1, 1), Harbour(2, 2)}, "Sorry, but it's impossible to save area object with less than three coordinates"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(manager_->StartNewObject(c.entry, {}, c.kind, true));
        std::vector<GeoPoint> v = c.vertices;
        GUID key;
        EXPECT_FALSE(manager_->SaveEdit(&v, c.kind, &key));
        EXPECT_EQ(host_->messages.back(), c.message);
        EXPECT_TRUE(manager_->Editing());  // the edit stays open
    }
    // An area whose points are all one place.
    ASSERT_TRUE(manager_->StartNewObject("Restricted area", {}, VertexKind::Area, true));
    std::vector<GeoPoint> same{Harbour(5, 5), Harbour(5, 5), Harbour(5, 5)};
    GUID key;
    EXPECT_FALSE(manager_->SaveEdit(&same, VertexKind::Area, &key));
    // A cancelled respondent writes nothing.
    host_->cancelRespondent = true;
    std::vector<GeoPoint> point{Harbour(9, 9)};
    ASSERT_TRUE(manager_->StartNewObject("Wreck", {}, VertexKind::Point, true));
    EXPECT_FALSE(manager_->SaveEdit(&point, VertexKind::Point, &key));
    // A class the catalogue does not hold, a geometry the class does not allow.
    EXPECT_FALSE(manager_->StartNewObject("No such thing", {}, VertexKind::Point, true));
    EXPECT_FALSE(manager_->StartNewObject("Submarine cable", {}, VertexKind::Point, true));
    // A position outside every chart.
    host_->cancelRespondent = false;
    ASSERT_TRUE(manager_->StartNewObject("Wreck", {}, VertexKind::Point, true));
    std::vector<GeoPoint> far{{deg2nrm(-120.0), deg2nrm(-60.0)}};
    // The kernel refuses it: not reported as written, and the edit stays.
    EXPECT_FALSE(manager_->SaveEdit(&far, VertexKind::Point, &key));
    EXPECT_TRUE(key.IsNull());
    EXPECT_NE(host_->messages.back().find("Couldn't update the object"), std::string::npos);
    EXPECT_TRUE(manager_->Editing());
    std::vector<GeoPoint> inside{Harbour(9, 9)};
    EXPECT_TRUE(manager_->SaveEdit(&inside, VertexKind::Point, &key));
    EXPECT_FALSE(key.IsNull());
    EXPECT_FALSE(manager_->Editing());

    manager_->RefreshHistory();
    ASSERT_EQ(manager_->History().size(), 1u);
    EXPECT_EQ(manager_->History()[0]->children.size(), 1u);  // only the corrected one
}

}  // namespace
}  // namespace manualupdate

namespace manualupdate {
namespace {

TEST_F(ManualUpdateManagerTest, ACommitIsWrittenWholeOrNotAtAll) {
    std::string folder;
    db_->GetFolder(&folder);
    ManualUpdateStore store((fs::path(folder) / "catalogue.db").string());
    GUID cell = DataSetIdFromCellName("AA5PELV1");
    ManualUpdateRecord a;
    a.cellId = cell;
    a.updateKey = NewKeyInCell(cell);
    a.objectKey = NewKeyInCell(cell);
    a.operation = kMuAdd;
    a.status = kMuStatusAdded;
    a.classCode = 159;
    a.object.classCode = 159;
    a.object.kind = GeometryKind::Point;
    a.object.points = {Harbour(10, 10)};
    a.object.partSizes = {1};
    ManualUpdateRecord b = a;  // the same update key again: the second insert fails
    std::string error;

    EXPECT_TRUE(FAILED(store.Commit({a, b}, &error)));
    EXPECT_FALSE(error.empty());
    std::vector<ManualUpdateRecord> listed;
    ASSERT_EQ(store.List(&cell, &listed, &error), S_OK);
    EXPECT_TRUE(listed.empty());
    ASSERT_EQ(store.Commit({a}, &error), S_OK) << error;
    ASSERT_EQ(store.List(&cell, &listed, &error), S_OK);
    EXPECT_EQ(listed.size(), 1u);
    EXPECT_EQ(CellIdOfKey(listed[0].updateKey), cell);
    EXPECT_EQ(store.Reject(NewKeyInCell(cell), &error), KERNEL_E_NOTFOUND);
    // A part whose object is not staged cannot be related.
    ComPtr<IManualUpdate> mu;
    ASSERT_EQ(host_->GetManualUpdate("(S57-DEMO)", &mu), S_OK);
    GUID unknown = NewKeyInCell(cell);
    EXPECT_TRUE(FAILED(mu->AddRelation(nullptr, unknown, unknown)));
    EXPECT_EQ(mu->Commit(nullptr), S_FALSE);  // nothing staged
}

}  // namespace
}  // namespace manualupdate

namespace manualupdate {
namespace {

TEST_F(ManualUpdateManagerTest, ModifyMetricsKeepsHolesAndFurtherFaces) {
    // A restricted area of two faces, the first with a hole, put in by the store.
    std::string folder;
    db_->GetFolder(&folder);
    GUID cell = DataSetIdFromCellName("AA5PELV1");
    ManualUpdateRecord r;
    r.cellId = cell;
    r.updateKey = NewKeyInCell(cell);
    r.objectKey = NewKeyInCell(cell);
    r.operation = kMuAdd;
    r.status = kMuStatusAdded;
    r.classCode = 112;  // RESARE
    r.object.classCode = 112;
    r.object.acronym = "RESARE";
    r.object.kind = GeometryKind::Area;
    auto ring = [&](double x0, double y0, double size) {
        return std::vector<GeoPoint>{Harbour(x0, y0), Harbour(x0, y0 + size), Harbour(x0 + size, y0 + size),
                                     Harbour(x0 + size, y0), Harbour(x0, y0)};
    };
    for (const auto& [pts, outer] : {std::pair{ring(100, 100, 300), true}, std::pair{ring(200, 200, 50), false},
                                     std::pair{ring(600, 100, 100), true}}) {
        r.object.points.insert(r.object.points.end(), pts.begin(), pts.end());
        r.object.partSizes.push_back(static_cast<uint32_t>(pts.size()));
        r.object.ringFlags.push_back(outer ? 1 : 0);
    }
    std::string error;
    ASSERT_EQ(ManualUpdateStore((fs::path(folder) / "catalogue.db").string()).Commit({r}, &error), S_OK) << error;
    ComPtr<IManualUpdate> mu;
    ASSERT_EQ(host_->GetManualUpdate("(S57-DEMO)", &mu), S_OK);
    // The cell was loaded before the store changed: a commit through the
    // interface forgets it; here the reject of an unknown key does the same.
    GUID none = NewKeyInCell(cell);
    mu->Reject(8, nullptr, &none);
    std::vector<GeoPoint> vertices;
    VertexKind kind;
    ASSERT_TRUE(manager_->EditMetrics(r.objectKey, &vertices, &kind)) << (host_->messages.empty() ? "" : host_->messages.back());
    ASSERT_EQ(kind, VertexKind::Area);
    ASSERT_EQ(vertices.size(), 4u);
    vertices.push_back(Harbour(250, 50));  // the outer ring gains a vertex
    GUID moved;
    ASSERT_TRUE(manager_->SaveEdit(&vertices, kind, &moved));
    Feature f;
    ASSERT_TRUE(OnChart(r.objectKey, &f)) << (host_->messages.empty() ? "" : host_->messages.back());
    ASSERT_EQ(f.partSizes.size(), 3u);  // outer ring, hole, second face
    EXPECT_EQ(f.partSizes[0], 6u);
    EXPECT_EQ(f.partSizes[1], 5u);
    EXPECT_EQ(f.partSizes[2], 5u);
    EXPECT_EQ(f.ringFlags, (std::vector<uint8_t>{1, 0, 1}));
}

}  // namespace
}  // namespace manualupdate

namespace manualupdate {
namespace {

// The editor reads a chart object as the kernel hands it out: its metrics
// record and its attribute values, lists as byte arrays and the meta dates
// as dates, the same entries an object kept in an update record gives.
TEST_F(ManualUpdateManagerTest, ChartObjectsAreReadThroughTheKernelsRecord) {
    ComPtr<IGeoObjectIterator> it;
    ASSERT_EQ(db_->FindObjectsAt(Harbour(300, 300), 1 << 24, it.Put()), S_OK);
    std::set<int> kinds;
    int lists = 0, objects = 0;
    for (ComPtr<IGeoObject> o; it->Next(1, o.Put(), nullptr) == S_OK; o = nullptr) {
        FeatureEntry read, kept;
        ASSERT_TRUE(SUCCEEDED(ReadFeatureEntry(o.Get(), &read)));
        FeatureEntryFromFeature(*o->GetFeature(), &kept);
        ++objects;
        kinds.insert(read.geometry.Type());
        EXPECT_EQ(read.id, kept.id);
        EXPECT_EQ(read.classCode, kept.classCode);
        EXPECT_EQ(read.geometry.Save(), kept.geometry.Save()) << read.classCode;
        ASSERT_EQ(read.attributes.Items().size(), kept.attributes.Items().size());
        for (const AttributeEntry& a : kept.attributes.Items()) {
            const auto same = std::find_if(read.attributes.Items().begin(), read.attributes.Items().end(),
                                           [&](const AttributeEntry& r) { return r.code == a.code; });
            ASSERT_NE(same, read.attributes.Items().end()) << a.code;
            EXPECT_TRUE(same->value == a.value) << a.code;
            if (a.value.Type() == (VT_ARRAY | VT_UI1)) ++lists;
        }
    }
    EXPECT_GT(objects, 3);
    EXPECT_GT(lists, 0);
    EXPECT_TRUE(kinds.count(kMetricsPoint) && kinds.count(kMetricsArea)) << kinds.size();
    FeatureEntry none;
    EXPECT_EQ(ReadFeatureEntry(nullptr, &none), E_POINTER);
}

TEST_F(ManualUpdateManagerTest, PeriodicDatesAndListValuesReachTheChart) {
    ASSERT_TRUE(manager_->StartNewObject("Lateral buoy", {}, VertexKind::Point, true));
    int32_t persta = -1, colour = -1;
    for (const AttributeRow& row : manager_->AttributeRows()) {
        if (row.acronym == "PERSTA") {
            persta = row.code;
            EXPECT_TRUE(row.periodic);
            EXPECT_EQ(row.type, VT_DATE);
        }
        if (row.acronym == "COLOUR") colour = row.code;
    }
    ASSERT_GE(persta, 0);
    ASSERT_GE(colour, 0);
    std::string why;
    EXPECT_FALSE(manager_->SetAttributeText(persta, "--1315", &why));
    EXPECT_NE(why.find("is not a date"), std::string::npos);
    ASSERT_TRUE(manager_->SetAttributeText(persta, "--04", &why)) << why;  // every April
    ASSERT_TRUE(manager_->SetAttributeText(colour, "3,1", &why)) << why;
    EXPECT_EQ(manager_->ListValueText(colour, "3,1"), "red, white");
    EXPECT_EQ(manager_->ListValueText(colour, "3,250,1"), "red, white");  // an unnamed value is left out
    for (const AttributeRow& row : manager_->AttributeRows()) {
        if (row.code == persta) {
            EXPECT_EQ(row.value, "--04");
        } else if (row.code == colour) {
            EXPECT_EQ(row.value, "3,1");
        }
    }
    std::vector<GeoPoint> vertices{Harbour(250, 250)};
    GUID updateKey;
    ASSERT_TRUE(manager_->SaveEdit(&vertices, VertexKind::Point, &updateKey));
    Feature drawn;
    ASSERT_TRUE(OnChart(ObjectOf(updateKey), &drawn));
    const AttributeValue* start = drawn.Find(static_cast<uint16_t>(persta));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text, "--04");
    const AttributeValue* colours = drawn.Find(static_cast<uint16_t>(colour));
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(colours->list, (std::vector<int32_t>{3, 1}));

    // The history describes the object with its values named.
    manager_->SelectHistory(manager_->FindHistoryItem(updateKey));
    const std::vector<std::string>& info = manager_->InfoLines();
    EXPECT_NE(std::find(info.begin(), info.end(), "Colour : red, white"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "Periodic date start : --04"), info.end());
    EXPECT_NE(std::find(info.begin(), info.end(), "Category of lateral mark : port-hand lateral mark"), info.end())
        << ::testing::PrintToString(info);

    // Read back for editing, the date and the list show as they were written.
    ASSERT_TRUE(manager_->EditAttributes(ObjectOf(updateKey)));
    for (const AttributeRow& row : manager_->AttributeRows()) {
        if (row.code == persta) {
            EXPECT_EQ(row.value, "--04");
        } else if (row.code == colour) {
            EXPECT_EQ(row.value, "3,1");
        }
    }
    manager_->DiscardEdit();
}

}  // namespace
}  // namespace manualupdate

namespace manualupdate {
namespace {

TEST_F(ManualUpdateManagerTest, NoticeObjectGoesIntoTheChartItNames) {
    const std::vector<NoticeAgency> agencies = manager_->NoticeAgenciesOf("(S57-DEMO)");
    ASSERT_EQ(agencies.size(), 1u);
    EXPECT_EQ(agencies[0].abbreviation, "AA");
    EXPECT_EQ(agencies[0].name, "International Hydrographic Organization");
    ASSERT_EQ(agencies[0].charts.size(), 2u);
    EXPECT_TRUE(manager_->NoticeAgenciesOf("(S57-OTHER)").empty());

    ManualUpdateManager::NoticeChoice choice;
    choice.database = "(S57-DEMO)";
    choice.agencyText = "AA";
    choice.agency = 1810;
    // Every value is asked for, each one missing named.
    EXPECT_FALSE(manager_->StartNoticeObject("Wreck", {}, VertexKind::Point, choice));
    EXPECT_EQ(host_->messages.back(), "Please provide valid values for Descriptor Chart ");
    choice.notice = "NtM 7/26";
    choice.chart = "XX9NONE1";
    EXPECT_FALSE(manager_->StartNoticeObject("Wreck", {}, VertexKind::Point, choice));
    EXPECT_EQ(host_->messages.back(), "Couldn't find the Chart");
    // The approach chart, though a harbour chart is more detailed where the wreck lies.
    choice.chart = "AA4PELV1";
    host_->answer = false;
    EXPECT_FALSE(manager_->StartNoticeObject("Wreck", {}, VertexKind::Point, choice));
    EXPECT_EQ(host_->questions.back(), "Do you want to add an object to the Chart 'AA4PELV1'?");
    host_->answer = true;
    ASSERT_TRUE(manager_->StartNoticeObject("Wreck", {}, VertexKind::Point, choice));
    EXPECT_EQ(host_->shownCharts, std::vector<std::string>{"(S57-DEMO) AA4PELV1"});
    std::vector<GeoPoint> vertices{Harbour(320, 320)};
    GUID updateKey;
    ASSERT_TRUE(manager_->SaveEdit(&vertices, VertexKind::Point, &updateKey));
    HistoryItem* update = manager_->FindHistoryItem(updateKey);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->parent->parent->text, "AA4PELV1");
    Feature drawn;
    ASSERT_TRUE(OnChart(ObjectOf(updateKey), &drawn));
    const AttributeValue* source = drawn.Find(static_cast<uint16_t>(kMetaSource));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->text, "NtM 7/26");

    // A chart the legend shows already is not shown again.
    host_->legendCell = "AA4PELV1";
    host_->shownCharts.clear();
    ASSERT_TRUE(manager_->StartNoticeObject("Wreck", {}, VertexKind::Point, choice));
    EXPECT_TRUE(host_->shownCharts.empty());
    manager_->DiscardEdit();
}

}  // namespace
}  // namespace manualupdate

namespace manualupdate {
namespace {

TEST_F(ManualUpdateManagerTest, AChartObjectIsEditedWithTheLightTheCellMadeItsPart) {
    ComPtr<IGeoObjectIterator> it;
    ASSERT_EQ(db_->FindObjectsAt(Harbour(300, 300), 1 << 24, it.Put()), S_OK);
    GUID buoy;
    for (ComPtr<IGeoObject> o; it->Next(1, o.Put(), nullptr) == S_OK; o = nullptr) {
        int32_t cls = 0;
        o->GetClass(&cls);
        if (cls == 17 && !o->GetFeature()->parts.empty()) {  // a lateral buoy with its light
            o->GetGuid(&buoy);
            break;
        }
    }
    ASSERT_FALSE(buoy.IsNull()) << "no lit buoy in the demo cells";
    ASSERT_TRUE(manager_->EditAttributes(buoy));
    const auto* edited = static_cast<const GeoFeature*>(manager_->EditedObject());
    ASSERT_NE(edited, nullptr);
    ASSERT_EQ(edited->children.size(), 1u);
    EXPECT_EQ(edited->children[0]->classCode, 75);  // LIGHTS
    // Saved, the buoy keeps its light as its part.
    ASSERT_TRUE(manager_->SaveEdit(nullptr, VertexKind::Point, nullptr));
    ASSERT_TRUE(manager_->EditAttributes(buoy));
    edited = static_cast<const GeoFeature*>(manager_->EditedObject());
    ASSERT_NE(edited, nullptr);
    EXPECT_EQ(edited->children.size(), 1u);
}

TEST_F(ManualUpdateManagerTest, ComplexObjectWithItsParts) {
    ASSERT_TRUE(manager_->StartNewObject("Beacon with light", {}, VertexKind::Point, true));
    ASSERT_TRUE(manager_->BuildComplexTree());
    EXPECT_EQ(manager_->ComplexPartTypes(), (std::vector<std::string>{"Light", "Daymark"}));
    ASSERT_EQ(manager_->ComplexNodes().size(), 1u);  // the beacon itself
    // Lights any number of times, a daymark once.
    const int light = manager_->AddComplexPart("Light");
    EXPECT_EQ(manager_->AddComplexPart(" light "), 2);
    const int daymark = manager_->AddComplexPart("Daymark");
    EXPECT_EQ(daymark, 3);
    EXPECT_EQ(manager_->AddComplexPart("Daymark"), -1);
    EXPECT_EQ(manager_->AddComplexPart("Topmark"), -1);  // no such part type

    // The attribute list follows the chosen node.
    manager_->SelectComplexNode(light);
    int32_t litchr = -1;
    for (const AttributeRow& row : manager_->AttributeRows())
        if (row.acronym == "LITCHR") litchr = row.code;
    ASSERT_GE(litchr, 0);
    std::string why;
    ASSERT_TRUE(manager_->SetAttributeText(litchr, "4", &why)) << why;
    manager_->SelectComplexNode(0);
    for (const AttributeRow& row : manager_->AttributeRows()) EXPECT_NE(row.acronym, "LITCHR");

    host_->answer = false;
    EXPECT_FALSE(manager_->DeleteComplexPart(daymark));
    EXPECT_EQ(host_->questions.back(), "Do you really want to delete the Daymark ?");
    host_->answer = true;
    ASSERT_TRUE(manager_->DeleteComplexPart(daymark));
    EXPECT_EQ(manager_->ComplexNodes().size(), 3u);
    EXPECT_FALSE(manager_->DeleteComplexPart(0));  // the object itself is no part

    std::vector<GeoPoint> vertices{Harbour(180, 220)};
    GUID updateKey;
    ASSERT_TRUE(manager_->SaveEdit(&vertices, VertexKind::Point, &updateKey));
    ASSERT_FALSE(updateKey.IsNull()) << (host_->messages.empty() ? "" : host_->messages.back());
    // The beacon with its two lights under it in the history, each light
    // standing where the beacon stands.
    ASSERT_EQ(manager_->History().size(), 1u);
    ASSERT_EQ(manager_->History()[0]->children.size(), 1u);
    const HistoryItem& object = *manager_->History()[0]->children[0];
    Feature beacon;
    ASSERT_TRUE(OnChart(ObjectOf(updateKey), &beacon));
    EXPECT_EQ(beacon.acronym, "BCNSPP");
    int lights = 0;
    for (const auto& part : object.children) {
        Feature drawn;
        if (part->text != "Light") continue;
        ASSERT_TRUE(OnChart(part->key, &drawn) || OnChart(ObjectOf(part->key), &drawn));
        ++lights;
        EXPECT_EQ(drawn.acronym, "LIGHTS");
        ASSERT_FALSE(drawn.points.empty());
        EXPECT_EQ(drawn.points.front(), beacon.points.front());
    }
    EXPECT_EQ(lights, 2);

    // Edited again, the beacon comes with the parts it was written with,
    // and saving it keeps them its parts (not twice).
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(manager_->EditAttributes(ObjectOf(updateKey)));
        ASSERT_TRUE(manager_->BuildComplexTree());
        const auto& nodes = manager_->ComplexNodes();
        ASSERT_EQ(nodes.size(), 3u) << "round " << round;
        EXPECT_EQ(nodes[1].text, "Light");
        EXPECT_EQ(nodes[2].text, "Light");
        manager_->SelectComplexNode(1);
        bool flashing = false;
        for (const AttributeRow& row : manager_->AttributeRows()) flashing = flashing || (row.acronym == "LITCHR" && row.value == "4");
        EXPECT_TRUE(flashing) << "round " << round;
        ASSERT_TRUE(manager_->SaveEdit(nullptr, VertexKind::Point, &updateKey));
    }
}

}  // namespace
}  // namespace manualupdate
