// What the kernel keeps of a cell's updates for their review: the change
// sets found by feature identifier, the cell's earlier states, the update
// companion's view of them and their place in the stored form.

#include <filesystem>

#include <gtest/gtest.h>
#include <zlib.h>

#include "platform/chartkernel/cell_store.h"
#include "platform/chartkernel/chart_kernel.h"
#include "platform/chartkernel/update_history.h"
#include "support/demo_database.h"
#include "support/temp_dir.h"

namespace chartkernel {
namespace {

namespace fs = std::filesystem;

Feature Buoy(uint32_t fidn, int32_t lon, const char* name) {
    Feature f;
    uint8_t b[16] = {};
    b[0] = 0x12;
    b[2] = static_cast<uint8_t>(fidn);
    std::copy_n("AA5TEST1", 8, b + 8);
    f.guid = GuidFromBytes(b);
    f.classCode = objclass::BOYLAT;
    f.acronym = "BOYLAT";
    f.kind = GeometryKind::Point;
    f.points = {GeoPoint{lon, 1000}};
    FeatureAttribute a;
    a.code = attr::OBJNAM;
    a.value.text = name;
    f.attributes = {a};
    return f;
}

CellData State(std::vector<Feature> features) {
    CellData c;
    c.info.cellName = "AA5TEST1";
    c.info.id = DataSetIdFromCellName("AA5TEST1");
    c.features = std::move(features);
    return c;
}

const Feature* FindIn(const CellData& part, const GUID& guid, uint32_t* flags = nullptr, uint32_t* earlier = nullptr) {
    for (size_t i = 0; i < part.features.size(); ++i)
        if (part.features[i].guid == guid) {
            if (flags) *flags = part.updateFlags[i];
            if (earlier) *earlier = part.earlierUpdate[i];
            return &part.features[i];
        }
    return nullptr;
}

TEST(UpdateHistory, ChangesDeletionsAndInsertionsByFeatureIdentifier) {
    const Feature a = Buoy(1, 100, "A"), b = Buoy(2, 200, "B"), c = Buoy(3, 300, "C"), d = Buoy(4, 400, "D");
    Feature anonymous = Buoy(0, 500, "no identifier");
    anonymous.guid = GUID{};
    const CellData s0 = State({a, b, c, anonymous});
    const CellData s1 = State({Buoy(1, 150, "A"), b, d, anonymous});          // A moved, C deleted, D inserted
    const CellData s2 = State({Buoy(1, 150, "A renamed"), b, d, anonymous});  // A changed again
    std::map<GUID, int32_t> last;
    const CellUpdate u1 = DiffCellStates(s0, s1, 1, 20260110, &last);
    const CellUpdate u2 = DiffCellStates(s1, s2, 2, 20260120, &last);

    struct Case {
        const CellUpdate* update;
        GUID object;
        bool listed;
        uint32_t flags, earlier;
        bool hasPrevious;
    } const cases[] = {
        {&u1, a.guid, true, kObjectChanged, 0, true}, {&u1, b.guid, false, 0, 0, false},
        {&u1, c.guid, true, kObjectDeleted, 0, true}, {&u1, d.guid, true, 0, 0, false},
        {&u2, a.guid, true, kObjectChanged, 1, true}, {&u2, d.guid, false, 0, 0, false},
    };
    for (const Case& k : cases) {
        uint32_t flags = 99, earlier = 99;
        const Feature* f = FindIn(*k.update->changes, k.object, &flags, &earlier);
        ASSERT_EQ(f != nullptr, k.listed) << "update " << k.update->number;
        if (f) {
            EXPECT_EQ(flags, k.flags);
            EXPECT_EQ(earlier, k.earlier);
        }
        EXPECT_EQ(FindIn(*k.update->before, k.object) != nullptr, k.hasPrevious);
    }
    EXPECT_EQ(u1.changes->features.size(), 3u) << "objects without an identifier are not followed";
    EXPECT_EQ(FindIn(*u1.before, a.guid)->points[0].lon, 100) << "the previous version is the state before";
    EXPECT_EQ(FindIn(*u2.before, a.guid)->attributes[0].value.text, "A");

    int32_t number = 0;
    GUID cell;
    ASSERT_TRUE(SplitUpdateDataSetId(u1.changes->info.id, &number, &cell));
    EXPECT_EQ(number, 1);
    EXPECT_EQ(cell, s0.info.id);
    ASSERT_TRUE(SplitUpdateDataSetId(u1.before->info.id, &number, &cell));
    EXPECT_EQ(number, -1) << "the state before update 1 is the base edition";
    EXPECT_FALSE(SplitUpdateDataSetId(s0.info.id, nullptr, nullptr)) << "a cell's own id is no update";
    EXPECT_EQ(u2.changes->info.updateDate, 20260120);
}

TEST(UpdateHistory, StoredWithTheCellAndOlderStoredCellsStillLoad) {
    const Feature a = Buoy(1, 100, "A");
    CellData cell = State({Buoy(1, 150, "A")});
    std::map<GUID, int32_t> last;
    cell.updates.push_back(DiffCellStates(State({a}), cell, 1, 20260110, &last));
    std::vector<uint8_t> bytes = EncodeCell(cell);
    CellData back;
    std::string error;
    ASSERT_EQ(DecodeCell(bytes.data(), bytes.size(), &back, &error), S_OK) << error;
    ASSERT_EQ(back.updates.size(), 1u);
    EXPECT_EQ(back.updates[0].number, 1);
    EXPECT_EQ(back.updates[0].changes->updateFlags, std::vector<uint32_t>{kObjectChanged});
    EXPECT_EQ(back.updates[0].before->features[0].points[0].lon, 100);
    EXPECT_EQ(back.updates[0].changes->info.id, cell.updates[0].changes->info.id);

    // Version 1 and 2 files: the same cell without the update section and
    // without the section of the objects' parts (each a count of 0 here).
    for (const uint8_t version : {1, 2}) {
        const CellData plain = State({a});
        std::vector<uint8_t> old = EncodeCell(plain);
        old.resize(old.size() - (version == 1 ? 8 : 4));
        old[8] = version;
        const uint64_t payload = old.size() - kCellStoreHeaderSize;
        for (int i = 0; i < 8; ++i) old[16 + i] = static_cast<uint8_t>(payload >> (8 * i));
        const uint32_t crc =
            static_cast<uint32_t>(crc32(0L, old.data() + kCellStoreHeaderSize, static_cast<uInt>(payload)));
        for (int i = 0; i < 4; ++i) old[24 + i] = static_cast<uint8_t>(crc >> (8 * i));
        ASSERT_EQ(DecodeCell(old.data(), old.size(), &back, &error), S_OK) << int(version) << ": " << error;
        EXPECT_TRUE(back.updates.empty());
        EXPECT_EQ(back.features.size(), 1u);
    }

    // An update section cut short is refused, not half read.
    std::vector<uint8_t> cut = bytes;
    cut.resize(cut.size() - 10);
    const uint64_t cutPayload = cut.size() - kCellStoreHeaderSize;
    for (int i = 0; i < 8; ++i) cut[16 + i] = static_cast<uint8_t>(cutPayload >> (8 * i));
    const uint32_t cutCrc =
        static_cast<uint32_t>(crc32(0L, cut.data() + kCellStoreHeaderSize, static_cast<uInt>(cutPayload)));
    for (int i = 0; i < 4; ++i) cut[24 + i] = static_cast<uint8_t>(cutCrc >> (8 * i));
    EXPECT_EQ(DecodeCell(cut.data(), cut.size(), &back, &error), KERNEL_E_CORRUPT);
}

TEST(UpdateHistory, UpdatesACellDoesNotHoldAreListedButNotOpened) {
    testsupport::TempDir dir;
    SetChartArea(dir.path().string());
    ComPtr<IInstalledDatabases> installed;
    ASSERT_EQ(CreateInstance(CLSID_InstalledDatabases, &installed), S_OK);
    ASSERT_EQ(installed->Create("Plain"), S_OK);
    ComPtr<IGeoDatabase> db;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &db), S_OK);
    ASSERT_EQ(db->Open("Plain"), S_OK);
    ComPtr<IGeoDatabaseImport> import;
    ASSERT_EQ(db.As(&import), S_OK);
    // A cell at update 2 whose history was not kept (as stored before it was).
    CellData cell = State({Buoy(1, 100, "A")});
    cell.info.update = 2;
    ASSERT_EQ(import->ImportCellData(cell, nullptr), S_OK) << db->LastError();

    ComPtr<IUpdateCompanion> companion;
    ASSERT_EQ(CreateInstance(CLSID_UpdateCompanion, &companion), S_OK);
    ASSERT_EQ(companion->Attach(db.Get()), S_OK);
    ComPtr<IGeoDatabase> updates;
    ASSERT_EQ(companion->GetDatabase(updates.Put()), S_OK);
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(updates->GetDataSetIterator(it.Put()), S_OK);
    uint32_t count = 0;
    EXPECT_EQ(it->GetCount(&count), S_OK);
    EXPECT_EQ(count, 2u);
    IGeoDataSet* ds = nullptr;
    uint32_t fetched = 9;
    EXPECT_EQ(it->Next(1, &ds, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    EXPECT_EQ(ds, nullptr);
    ComPtr<IGeoDataSet> missing;
    EXPECT_EQ(db->GetDataSet(UpdateDataSetId(1, cell.info.id), missing.Put()), KERNEL_E_NOTFOUND);
    // The base edition still opens: the cell as it is.
    ComPtr<IGeoDataSet> base;
    ASSERT_EQ(db->GetDataSet(UpdateDataSetId(-1, cell.info.id), base.Put()), S_OK);
    ComPtr<IGeoObject> object;
    EXPECT_EQ(base->GetObjectById(cell.features[0].guid, object.Put()), S_OK);
    SetChartArea("");
}

// The demo set's harbour cell has one update: "Met buoy" moved and renamed,
// "Survey buoy" deleted, "Wave buoy" inserted.
class DemoUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = PELVO_DEMO_ENC_ROOT;
        if (!fs::exists(fs::path(root) / "AA5PELV1" / "AA5PELV1.001")) GTEST_SKIP() << "no demo update in " << root;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "Demo", root, &db_), "");
    }
    void TearDown() override { SetChartArea(""); }

    // Name -> (flags, object) of the update data set's objects.
    static std::map<std::string, std::pair<uint32_t, ComPtr<IGeoObject>>> ObjectsOf(IGeoDataSet* ds) {
        std::map<std::string, std::pair<uint32_t, ComPtr<IGeoObject>>> out;
        ComPtr<IGeoObjectIterator> it;
        EXPECT_EQ(ds->GetObjects(it.Put()), S_OK);
        for (;;) {
            IGeoObject* raw = nullptr;
            uint32_t fetched = 0;
            if (!it || it->Next(1, &raw, &fetched) != S_OK || !raw) break;
            ComPtr<IGeoObject> o = ComPtr<IGeoObject>::Adopt(raw);
            Variant flags;
            EXPECT_EQ(o->GetProperty(0, &flags), S_OK);
            uint32_t value = 0;
            EXPECT_TRUE(flags.ToUInt32(&value));
            const AttributeValue* name = o->GetFeature()->Find(attr::OBJNAM);
            out[name ? name->text : std::string()] = {value, o};
        }
        return out;
    }

    testsupport::TempDir dir_;
    ComPtr<IGeoDatabase> db_;
};

TEST_F(DemoUpdateTest, TheCompanionListsTheUpdateWithItsObjectsAndPreviousVersions) {
    ComPtr<IUpdateCompanion> companion;
    ASSERT_EQ(CreateInstance(CLSID_UpdateCompanion, &companion), S_OK);
    ASSERT_EQ(companion->Attach(db_.Get()), S_OK);
    ComPtr<IGeoDatabase> updates;
    ASSERT_EQ(companion->GetDatabase(updates.Put()), S_OK);
    ComPtr<IGeoDataSetIterator> it;
    ASSERT_EQ(updates->GetDataSetIterator(it.Put()), S_OK);
    const GUID harbour = DataSetIdFromCellName("AA5PELV1");
    std::vector<GUID> ids;
    for (;;) {
        GUID id;
        uint32_t fetched = 0;
        if (it->NextIds(1, &id, &fetched) != S_OK) break;
        ids.push_back(id);
    }
    ASSERT_EQ(ids, std::vector<GUID>{UpdateDataSetId(1, harbour)}) << "only the harbour cell has an update";

    ComPtr<IGeoDataSet> update;
    ASSERT_EQ(updates->GetDataSet(ids[0], update.Put()), S_OK);
    Variant issued;
    ASSERT_EQ(update->GetProperty(dsprop::kUpdateIssueDate, &issued), S_OK);
    EXPECT_EQ(issued, Variant::Date(OleDateFromCivil(2026, 12, 10)));

    auto objects = ObjectsOf(update.Get());
    ASSERT_EQ(objects.size(), 3u);
    EXPECT_EQ(objects["Met buoy (moved)"].first, kObjectChanged);
    EXPECT_EQ(objects["Survey buoy"].first, kObjectDeleted);
    EXPECT_EQ(objects["Wave buoy"].first, 0u);
    Variant earlier;
    ASSERT_EQ(objects["Met buoy (moved)"].second->GetProperty(5, &earlier), S_OK);
    EXPECT_EQ(earlier, Variant::UI4(0));

    // Previous versions come from the base edition, opened by id from the database itself.
    ComPtr<IGeoDataSet> base;
    ASSERT_EQ(db_->GetDataSet(UpdateDataSetId(-1, harbour), base.Put()), S_OK);
    for (const char* name : {"Met buoy (moved)", "Survey buoy"}) {
        GUID guid;
        ASSERT_EQ(objects[name].second->GetGuid(&guid), S_OK);
        ComPtr<IGeoObject> old;
        ASSERT_EQ(base->GetObjectById(guid, old.Put()), S_OK) << name;
        EXPECT_EQ(old->GetFeature()->Find(attr::OBJNAM)->text,
                  std::string(name) == "Survey buoy" ? "Survey buoy" : "Met buoy");
        if (std::string(name) != "Survey buoy") {
            EXPECT_FALSE(old->GetFeature()->points == objects[name].second->GetFeature()->points) << "moved";
        }
    }
    GUID wave;
    ASSERT_EQ(objects["Wave buoy"].second->GetGuid(&wave), S_OK);
    ComPtr<IGeoObject> none;
    EXPECT_EQ(base->GetObjectById(wave, none.Put()), KERNEL_E_NOTFOUND) << "inserted by the update";
    ComPtr<IGeoDataSet> missing;
    EXPECT_EQ(db_->GetDataSet(UpdateDataSetId(2, harbour), missing.Put()), KERNEL_E_NOTFOUND);
    std::vector<uint8_t> header;
    ASSERT_EQ(db_->GetDataSetHeader(ids[0], &header), S_OK) << "objects of an update name its data set";
    DataSetInfo info;
    ASSERT_TRUE(ParseHeaderBlock(header, &info));
    EXPECT_EQ(info.cellName, "AA5PELV1");
    EXPECT_EQ(info.update, 1);
    EXPECT_EQ(info.updateDate, 20261210);

    // The cell property the review checks, and the update list naming the cell.
    ComPtr<IGeoDatabaseCells> cells;
    ASSERT_EQ(db_.As(&cells), S_OK);
    Variant type;
    ASSERT_EQ(cells->GetCellProperty(harbour, dsprop::kCellType, &type), S_OK);
    EXPECT_EQ(type, Variant::I4(0));
    ComPtr<IUpdateListProvider> provider;
    ASSERT_EQ(CreateInstance(CLSID_UpdateListProvider, &provider), S_OK);
    ASSERT_EQ(provider->Attach(db_.Get()), S_OK);
    Variant list;
    ASSERT_EQ(provider->GetList(&list), S_OK);
    const std::vector<uint8_t> records = list.ByteArray();
    ASSERT_EQ(records.size(), kUpdateListRecordSize);
    EXPECT_EQ(std::string(records.begin(), records.begin() + 8), "AA5PELV1");
    EXPECT_EQ(records[8], 1);
}

TEST_F(DemoUpdateTest, UpdatesSurviveReopeningTheDatabase) {
    ComPtr<IGeoDatabase> again;
    ASSERT_EQ(CreateInstance(CLSID_GeoDatabase, &again), S_OK);
    ASSERT_EQ(again->Open("Demo"), S_OK);
    ComPtr<IGeoDataSet> update;
    ASSERT_EQ(again->GetDataSet(UpdateDataSetId(1, DataSetIdFromCellName("AA5PELV1")), update.Put()), S_OK);
    EXPECT_EQ(ObjectsOf(update.Get()).size(), 3u);
}

}  // namespace
}  // namespace chartkernel
