#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <tuple>
#include <fstream>
#include <thread>

#include "chart/manager/debug_output.h"
#include "chart/manager/map_helpers.h"
#include "chart/manager/map_manager.h"
#include "chart/manager/update_list_cache.h"
#include "fake_database.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/win/ini_file.h"
#include "platform/win/program_folder.h"
#include "platform/chartkernel/chart_fixture.h"
#include "platform/tide/harmonics.h"
#include "platform/win/registry.h"
#include "recording_view.h"
#include "support/temp_dir.h"

using namespace chart::manager;

namespace chartkernel {
HRESULT CreateTideCalculator(IUnknown** out);
}

namespace {

namespace ck = chartkernel;

// The tides class answers once, then fails: the stream calculator is missing.
int tideCreations = 0;
ck::HRESULT TidesOnce(ck::IUnknown** out) {
    if (tideCreations++ > 0) return ck::REGDB_E_CLASSNOTREG;
    return ck::CreateTideCalculator(out);
}

struct Event {
    int32_t kind;
    int32_t value;
    std::string text;
};

class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ck::RegisterRenderClasses();
        win::SetProgramFolder(dir.path());
        ck::SetChartArea((dir.path() / "Charts").string());
        std::filesystem::create_directories(dir.path() / "Charts");
        SetDebugOutputSink([this](const std::string& text) { debug.push_back(text); });
        current = this;
        manager = std::make_unique<MapManager>();
        manager->callback = &Callback;
    }
    void TearDown() override {
        manager.reset();
        SetDebugOutputSink(nullptr);
        ck::SetChartArea("");
        current = nullptr;
    }

    static int32_t Callback(int32_t kind, int32_t value, void*, int32_t, const char* text) {
        current->events.push_back({kind, value, text ? text : ""});
        return 0;
    }

    void CreateDatabase(const std::string& name, bool withDemoCells = false) {
        ck::ComPtr<ck::IInstalledDatabases> installed;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed), ck::S_OK);
        ASSERT_EQ(installed->Create(name), ck::S_OK);
        if (!withDemoCells) return;
        ck::ComPtr<ck::IGeoDatabase> db;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), ck::S_OK);
        ASSERT_EQ(db->Open(name.c_str()), ck::S_OK) << db->LastError();
        ck::ComPtr<ck::IGeoDatabaseImport> import;
        ASSERT_EQ(db.As(&import), ck::S_OK);
        uint32_t imported = 0, failed = 0;
        ASSERT_TRUE(ck::SUCCEEDED(import->ImportFolder(PELVO_DEMO_ENC_ROOT, &imported, &failed)));
        ASSERT_EQ(imported, 2u);
    }

    bool Logged(const std::string& text, int32_t value = -1) const {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) {
            return e.kind == 0 && e.text == text && (value < 0 || e.value == value);
        });
    }
    bool Progressed(const std::string& text) const {
        return std::any_of(events.begin(), events.end(), [&](const Event& e) { return e.kind == 1 && e.text == text; });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const TMapGeoDatabase& r : manager->Databases()) out.push_back(r.name);
        return out;
    }

    static inline ManagerTest* current = nullptr;
    testsupport::TempDir dir;
    std::vector<Event> events;
    std::vector<std::string> debug;
    std::unique_ptr<MapManager> manager;
};

TEST_F(ManagerTest, InitAndUnInitLogAndCreateTheKernelObjects) {
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_TRUE(manager->IsInitialised());
    EXPECT_TRUE(Logged("<MapManager::Init> Starting", 0));
    EXPECT_TRUE(Logged("<MapManager::Init> Completed successfully", 0));
    EXPECT_TRUE(manager->Databases().empty());
    EXPECT_TRUE(manager->TideHeightCalculator());
    EXPECT_TRUE(manager->TideStreamCalculator());
    EXPECT_TRUE(manager->PresentationLibrary());
    ASSERT_EQ(manager->Symbolizations().size(), 2u);
    EXPECT_EQ(manager->Symbolizations()[0].name, "S52");
    EXPECT_EQ(manager->Symbolizations()[1].name, "Z-Ivi");
    for (const TMapSymbolization& s : manager->Symbolizations()) EXPECT_TRUE(s.palette);
    // Log lines also reach the debug output; progress texts do not.
    EXPECT_NE(std::find(debug.begin(), debug.end(), "<MapManager::Init> Starting"), debug.end());

    manager->UnInit();
    EXPECT_FALSE(manager->IsInitialised());
    EXPECT_TRUE(manager->Symbolizations().empty());
    EXPECT_FALSE(manager->TideHeightCalculator());
    EXPECT_TRUE(Logged("<MapManager::UnInit> Completed", 0));
    events.clear();
    manager.reset();  // the destructor runs UnInit again
    EXPECT_TRUE(Logged("<MapManager::UnInit> Starting"));
    EXPECT_TRUE(Logged("<MapManager::UnInit> Completed"));
}

TEST_F(ManagerTest, InitFailsCleanlyWithoutTheStreamCalculator) {
    CreateDatabase("Demo");
    tideCreations = 0;
    ck::RegisterKernelClass(ck::CLSID_CMCLTides2, &TidesOnce);
    const int32_t result = manager->Init("Demo");
    ck::RegisterKernelClass(ck::CLSID_CMCLTides2, &ck::CreateTideCalculator);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(Logged("<MapManager::Init> Exception, starting Uninit."));
    EXPECT_TRUE(manager->Databases().empty());
    EXPECT_TRUE(manager->Symbolizations().empty());
    EXPECT_FALSE(manager->TideHeightCalculator());
    EXPECT_FALSE(manager->TideStreamCalculator());
    EXPECT_EQ(manager->Init(""), 1);  // a later Init starts again from empty lists
}

TEST_F(ManagerTest, LogLinesReachTheDebugOutputWithoutCallback) {
    manager->callback = nullptr;
    manager->Log("<MapManager::Init> Starting");
    manager->Progress("Tide Info");
    ASSERT_EQ(debug.size(), 1u);
    EXPECT_EQ(debug[0], "<MapManager::Init> Starting");
}

TEST_F(ManagerTest, InitWithAnUnknownStartDatabaseFailsAndLeavesNothing) {
    EXPECT_EQ(manager->Init("NoSuchBase"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (NoSuchBase)", 1));
    EXPECT_TRUE(Logged("<MapManager::Init> Exception, starting Uninit."));
    EXPECT_FALSE(manager->IsInitialised());
    EXPECT_TRUE(manager->Databases().empty());
    EXPECT_TRUE(manager->Symbolizations().empty());
    EXPECT_FALSE(manager->TideHeightCalculator());
}

TEST_F(ManagerTest, OpensListsAndClosesTheDemoDatabase) {
    CreateDatabase("Demo", true);
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_EQ(manager->GetInstalledBaseCount(), 1);
    std::string name, label;
    manager->GetInstalledBaseName(-1, &name, &label);
    EXPECT_EQ(name, "Demo");
    EXPECT_EQ(label, "Demo");

    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    ASSERT_EQ(manager->AddBase("Demo"), 1);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Adding database (Demo)", 1));
    EXPECT_TRUE(Logged("<MapManager::AddBase> Database (Demo) successfully added", 1));
    EXPECT_TRUE(manager->HasBase("Demo"));
    EXPECT_EQ(manager->GetBaseNames(), "Demo;");
    EXPECT_TRUE(manager->ScanBaseNames());
    const TMapGeoDatabase& record = manager->Databases()[0];
    EXPECT_TRUE(record.database);
    EXPECT_TRUE(record.rawDatabase);
    EXPECT_TRUE(record.secondary);
    EXPECT_TRUE(record.companion);
    EXPECT_EQ(record.hasEnc, 1);
    ASSERT_TRUE(record.updateListCache);
    EXPECT_TRUE(record.updateListCache->IsValid());
    EXPECT_EQ(manager->GetUpdateListCache("Demo"), record.updateListCache);
    EXPECT_EQ(manager->GetUpdateListCache("Other"), nullptr);
    // The kernel's notice that the database changes invalidates the list.
    ck::ComPtr<ck::INotifyManager> notices;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_NotifyManager, &notices), ck::S_OK);
    notices->Announce(ck::UpdatingTopic("Demo"), ck::kNotifyUpdated, 0);
    EXPECT_TRUE(record.updateListCache->IsValid());
    notices->Announce(ck::UpdatingTopic("Demo"), ck::kNotifyUpdating, 0);
    EXPECT_FALSE(record.updateListCache->IsValid());
    EXPECT_TRUE(record.updateListCache->Records().empty());
    // Asked for again (as the drawing thread does), the list is read anew.
    EXPECT_EQ(manager->GetUpdateListCache("Demo"), record.updateListCache);
    EXPECT_TRUE(record.updateListCache->IsValid());
    EXPECT_EQ(view.databases, std::vector<std::string>{"Demo"});
    EXPECT_EQ(view.updateCounter, 0);
    // The palette files were written from the presentations' colour tables.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Color" / "Standard.pal"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "Color" / "Kestra.pal"));

    ck::IGeoDatabase* db = nullptr;
    ck::IUpdateCompanion* companion = nullptr;
    EXPECT_EQ(manager->GetBase("", &db, &companion), ck::S_OK);
    EXPECT_EQ(db, record.database.Get());
    EXPECT_EQ(manager->GetBase("Other", &db, nullptr), ck::E_INVALIDARG);
    EXPECT_EQ(manager->GetBase("Demo", nullptr, nullptr), ck::E_POINTER);
    ck::IGeoDatabase* byIndex = nullptr;
    EXPECT_EQ(manager->GetBaseByIndex(0, &byIndex), ck::S_OK);
    ASSERT_TRUE(byIndex);
    byIndex->Release();
    EXPECT_EQ(manager->GetBaseByIndex(1, &byIndex), ck::S_FALSE);
    EXPECT_EQ(manager->ReloadBase("Demo"), ck::S_OK);
    EXPECT_TRUE(record.updateListCache->IsValid());
    EXPECT_EQ(manager->ReloadBase("Other"), ck::E_INVALIDARG);

    std::vector<TMapAcronym> acronyms;
    EXPECT_TRUE(manager->GetAcronyms(&acronyms));
    const size_t classes = acronyms.size();
    EXPECT_TRUE(manager->GetAcronyms(&acronyms));
    EXPECT_EQ(acronyms.size(), 2 * classes);  // appended, not replaced
    EXPECT_NE(
        std::find_if(acronyms.begin(), acronyms.end(), [](const TMapAcronym& a) { return a.acronym == "DEPARE"; }),
        acronyms.end());

    std::vector<TMapPiracy> incidents;
    std::vector<ck::GUID> guids(1);
    EXPECT_EQ(manager->GetPiracyIncidents(nullptr, &incidents), ck::E_INVALIDARG);
    EXPECT_EQ(manager->GetPiracyIncidents(&guids, &incidents), ck::E_UNEXPECTED);  // no piracy database
    ck::GUID port;
    std::string portName;
    double height = 0;
    EXPECT_EQ(manager->FindNearestTidePort(0, 0, &port, &portName, &height), 0);  // no tide ports
    ck::IGeoObject* object = nullptr;
    EXPECT_EQ(manager->FindObjectInProductBases(TMapTideObject{}, &object), 0);  // no product base open

    // A second opening of an open database is refused without a log line.
    events.clear();
    EXPECT_EQ(manager->AddBase("Demo"), 0);
    EXPECT_TRUE(events.empty());
    // Nor is the default database opened twice under its own name.
    EXPECT_EQ(manager->AddBase(""), 0);
    EXPECT_EQ(manager->Databases().size(), 1u);

    // A cache a reader still holds outlives the removal; the manager no longer hands it out.
    const std::shared_ptr<TMapUpdateListCache> held = manager->GetUpdateListCache("Demo");
    EXPECT_EQ(manager->RemoveBase("Demo"), 1);
    EXPECT_TRUE(Logged("<MapManager::RemoveBase> Database (Demo) successfully removed", 1));
    EXPECT_EQ(manager->GetUpdateListCache("Demo"), nullptr);
    ASSERT_TRUE(held);
    EXPECT_FALSE(held->IsValid());
    EXPECT_TRUE(view.databases.empty());
    EXPECT_EQ(manager->GetBaseNames(), "");
    EXPECT_EQ(manager->RemoveBase("Demo"), 0);
    EXPECT_TRUE(Logged("<MapManager::RemoveBase> Database (Demo) not found. No bases removed.", 1));
}

// The drawing thread asks for update lists while databases open and close.
TEST_F(ManagerTest, UpdateListsAreSafeToReadWhileDatabasesChange) {
    CreateDatabase("Demo", true);
    ASSERT_EQ(manager->Init(""), 1);
    std::atomic<bool> stop{false};
    std::atomic<int> found{0};
    std::thread reader([&] {
        while (!stop.load())
            if (auto cache = manager->GetUpdateListCache("Demo"); cache && cache->Records().size() % 12 == 0) ++found;
    });
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(manager->AddBase("Demo"), 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(manager->RemoveBase("Demo"), 1);
    }
    stop = true;
    reader.join();
    EXPECT_GT(found.load(), 0);
}

TEST_F(ManagerTest, DatabaseOrderAndSortedNames) {
    for (const char* name : {"Local", "World", "ENC+", "(S63-GB)"}) CreateDatabase(name);
    ASSERT_EQ(manager->Init(""), 1);
    ASSERT_EQ(manager->AddBase("ENC+"), 1);  // first one: appended
    ASSERT_EQ(manager->AddBase("Local"), 1);
    ASSERT_EQ(manager->AddBase("World"), 1);  // main product: to the front
    ASSERT_EQ(manager->AddBase("(S63-GB)"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"World", "ENC+", "Local", "(S63-GB)"}));
    EXPECT_EQ(manager->GetBaseNames(), "(S63-GB);ENC+;Local;World;");
    EXPECT_EQ(manager->RemoveBase("ENC+"), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"World", "Local", "(S63-GB)"}));
}

TEST_F(ManagerTest, ScanBaseNamesIgnoresS63Databases) {
    for (const char* name : {"(S63-GB)", "World"}) CreateDatabase(name);
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_FALSE(manager->ScanBaseNames());
    ASSERT_EQ(manager->AddBase("(S63-GB)"), 1);
    EXPECT_FALSE(manager->ScanBaseNames());
    ASSERT_EQ(manager->AddBase("World"), 1);
    EXPECT_TRUE(manager->ScanBaseNames());
}

TEST_F(ManagerTest, UnknownOrDamagedNamesTakeTheErrorPath) {
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    std::filesystem::create_directories(dir.path() / "Charts" / "Broken");
    std::ofstream(dir.path() / "Charts" / "Broken" / "catalogue.db") << "not a database";
    for (const std::string& name : std::vector<std::string>{"NoSuch", "../escape", "bad\x01name", "Broken"}) {
        events.clear();
        EXPECT_EQ(manager->AddBase(name), 0) << name;
        EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (" + name + ")", 1)) << name;
    }
    EXPECT_TRUE(manager->Databases().empty());
    EXPECT_FALSE(view.Called("AddDatabase(NoSuch)"));
    EXPECT_EQ(manager->AddBase(""), 0);  // no database installed
    EXPECT_TRUE(Logged("<MapManager::AddBase> Adding database (default)", 1));
}

TEST_F(ManagerTest, LateOpeningFailureReleasesEverything) {
    CreateDatabase("Demo");
    FakeDatabaseScope fake;
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    FakeSettings().noSecondary = true;
    EXPECT_EQ(manager->AddBase("Demo"), 0);
    EXPECT_TRUE(Logged("<MapManager::AddBase> Error adding database (Demo)", 1));
    EXPECT_TRUE(manager->Databases().empty());
    EXPECT_TRUE(view.databases.empty());
    EXPECT_EQ(FakeSettings().live, 0);  // no object of the failed opening is kept
    FakeSettings().noSecondary = false;
    EXPECT_EQ(manager->AddBase("Demo"), 1);
    EXPECT_EQ(FakeSettings().live, 1);
    manager->UnInit();
    EXPECT_EQ(FakeSettings().live, 0);
}

TEST_F(ManagerTest, AnOpenDatabaseIsNeverReportedAsFailed) {
    CreateDatabase("Demo");
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    view.throwAt = "AddDatabase";  // a view that fails after the database is stored
    EXPECT_EQ(manager->AddBase("Demo"), 1);
    EXPECT_TRUE(manager->HasBase("Demo"));
    EXPECT_TRUE(Logged("<MapManager::AddBase> Database (Demo) successfully added", 1));
}

TEST_F(ManagerTest, SupplementaryProductsAreSwitchedAndRemembered) {
    CreateDatabase("ENC+");
    FakeDatabaseScope fake;
    FakeSettings().products["ENC+"] = {{183, 0}, {189, 0}, {190, 1}, {229, 0}};
    {
        win::IniFile ini(dir.path() / "Supplementary.ini");
        ini.WriteString("ENC+", "189", "1");
        ASSERT_TRUE(ini.UpdateFile());
    }
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    ASSERT_EQ(manager->AddBase("ENC+"), 1);
    EXPECT_TRUE(manager->LimitedScale());
    EXPECT_TRUE(view.limitedScale);
    EXPECT_EQ(FakeSettings().products["ENC+"][190], 0);  // never listed, always off
    EXPECT_TRUE(Progressed("Tide Info"));
    EXPECT_TRUE(Progressed("Piracy Info"));

    std::vector<TMapSupplementaryData> products;
    manager->GetSupplementaryProducts("ENC+", &products);
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[0].code, 183);
    EXPECT_EQ(products[1].code, 189);
    EXPECT_TRUE(products[1].enabled);

    EXPECT_EQ(manager->SetSupplementaryProduct("ENC+", 229, true, true), 1);
    EXPECT_EQ(manager->PiracyDatabases(), std::vector<std::string>{"ENC+"});
    EXPECT_TRUE(view.piracy);
    EXPECT_EQ(manager->SetSupplementaryProduct("ENC+", 189, false, true), 0);
    EXPECT_FALSE(manager->LimitedScale());
    EXPECT_FALSE(view.limitedScale);
    {
        win::IniFile ini(dir.path() / "Supplementary.ini");
        EXPECT_EQ(ini.ReadString("ENC+", "229", ""), "1");
        EXPECT_EQ(ini.ReadString("ENC+", "189", ""), "0");
    }
    EXPECT_EQ(manager->SetSupplementaryProduct("ENC+", 256, true, true), 0);
    EXPECT_EQ(manager->SetSupplementaryProduct("ENC+", -1, true, true), 0);
    EXPECT_EQ(manager->SetSupplementaryProduct("Other", 189, true, true), 0);
    EXPECT_EQ(manager->LoadSupplementaryProduct("ENC+", 189), 0);
    EXPECT_EQ(manager->LoadSupplementaryProduct("ENC+", 229), 1);

    EXPECT_EQ(manager->SwitchOffSupplementaryProducts("ENC+", true), 1);
    EXPECT_TRUE(manager->PiracyDatabases().empty());
    EXPECT_FALSE(view.piracy);
    win::IniFile ini(dir.path() / "Supplementary.ini");
    EXPECT_EQ(ini.ReadString("ENC+", "229", ""), "0");
    EXPECT_EQ(ini.ReadString("ENC+", "183", ""), "0");
}

TEST_F(ManagerTest, NearestTidePortOfTheDemoSet) {
    CreateDatabase("World", true);
    CreateDatabase("ENC+", true);
    FakeDatabaseScope fake;
    FakeSettings().products["World"] = {{183, 1}};
    FakeSettings().products["ENC+"] = {{183, 1}};
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    view.chartTime = ck::OleDateFromCivil(2026, 7, 4, 18, 30);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);

    // Ports come from the first database with tide data, but "World" is no
    // chart product to ask for the station.
    ASSERT_EQ(manager->AddBase("World"), 1);
    ASSERT_EQ(manager->TidePorts().size(), 1u);
    EXPECT_TRUE(manager->HasTideData());
    EXPECT_EQ(manager->TideDatabaseName(), "World");
    const TMapTidePort port = manager->TidePorts()[0];
    EXPECT_NE(port.lon, 0);
    ck::GUID guid;
    std::string name;
    double result = 0;
    EXPECT_EQ(manager->FindNearestTidePort(port.lon + 5000, port.lat - 5000, &guid, &name, &result), 0);
    ck::ComPtr<ck::IGeoObject> station;
    EXPECT_EQ(manager->GetTidePortObject(port.guid, station.Put()), 0);

    ASSERT_EQ(manager->AddBase("ENC+"), 1);
    EXPECT_EQ(manager->TidePorts().size(), 1u);  // loaded once
    ASSERT_EQ(manager->GetTidePortObject(port.guid, station.Put()), 1);
    int32_t cls = 0;
    ASSERT_EQ(station->GetClass(&cls), ck::S_OK);
    EXPECT_EQ(cls, ck::kTideStationClass);
    EXPECT_EQ(manager->GetTidePortObject(ck::GUID{}, station.Put()), 0);
    EXPECT_EQ(manager->FindNearestTidePort(port.lon, port.lat, nullptr, &name, &result), 0);

    // The demo gauge is found; whether it is reported depends on prediction
    // data for it in the installed harmonics file.
    ASSERT_EQ(manager->GetTidePortObject(port.guid, station.Put()), 1);
    ck::ComPtr<ck::ICMCLTidalHLW> direct;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_CMCLTides2, &direct), ck::S_OK);
    direct->SetHeightMode(1);
    direct->SetHighLowMode(1);
    ASSERT_EQ(direct->SetDateTime(2026, 7, 4, 18.5), ck::S_OK);
    ASSERT_EQ(direct->SetStation(station.Get()), ck::S_OK);
    double expected = 0;
    const bool predicts = direct->GetResult(&expected) == ck::S_OK;
    const int32_t found = manager->FindNearestTidePort(port.lon + 5000, port.lat - 5000, &guid, &name, &result);
    EXPECT_EQ(found, predicts ? 1 : 0);
    if (found) {
        EXPECT_EQ(name, "Viker");
        EXPECT_EQ(guid, port.guid);
        EXPECT_NEAR(result, expected, 1e-9);
    }
}

// Tide stations of a cell of their own: one the harmonics file knows, a
// second at the same place under another name, and one without data.
ck::CellData TideStationsCell() {
    ck::CellData cell;
    cell.info.cellName = "US5TIDE1";
    cell.info.compilationScale = 20000;
    cell.info.usageBand = 5;
    cell.info.edition = 1;
    cell.info.issueDate = cell.info.updateDate = 20260101;
    for (const auto& [name, lat, lon] :
         {std::tuple{"Seattle", 47.6026, -122.3393}, std::tuple{"Seattle pier", 47.6026, -122.3393},
          std::tuple{"Mid Atlantic", 0.0, -30.0}}) {
        ck::Feature f = ck::testing::PointAt(ck::kTideStationClass, "T_HMON", lat, lon);
        f.attributes = {ck::testing::TextAttr(ck::attr::OBJNAM, name)};
        cell.features.push_back(f);
    }
    return cell;
}

TEST_F(ManagerTest, NearestTidePortPredictsForTheChartTime) {
    CreateDatabase("ENC+");
    {
        ck::ComPtr<ck::IGeoDatabase> db;
        ASSERT_EQ(ck::CreateInstance(ck::CLSID_GeoDatabase, &db), ck::S_OK);
        ASSERT_EQ(db->Open("ENC+"), ck::S_OK);
        ck::ComPtr<ck::IGeoDatabaseImport> import;
        ASSERT_EQ(db.As(&import), ck::S_OK);
        ASSERT_EQ(import->ImportCellData(TideStationsCell(), nullptr), ck::S_OK);
    }
    FakeDatabaseScope fake;
    FakeSettings().products["ENC+"] = {{183, 1}};
    ASSERT_EQ(manager->Init(""), 1);
    RecordingView view(27);
    view.chartTime = ck::OleDateFromCivil(2026, 7, 4, 18, 30);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    ASSERT_EQ(manager->AddBase("ENC+"), 1);
    ASSERT_EQ(manager->TidePorts().size(), 3u);
    if (!tide::SharedHarmonicsFile(nullptr)) GTEST_SKIP() << "no tide harmonics file (xtide-data)";

    const GeoPoint nearSeattle{deg2nrm(-122.30), deg2nrm(47.62)};
    ck::GUID guid;
    std::string name;
    double result = 0;
    // Two ports at the same place: the later one wins; it has no data of its
    // own name and takes the nearby station's.
    ASSERT_EQ(manager->FindNearestTidePort(nearSeattle.lon, nearSeattle.lat, &guid, &name, &result), 1);
    EXPECT_EQ(name, "Seattle pier");
    EXPECT_EQ(guid, manager->TidePorts()[1].guid);
    ck::ComPtr<ck::IGeoObject> station;
    ASSERT_EQ(manager->GetTidePortObject(manager->TidePorts()[0].guid, station.Put()), 1);
    ck::ComPtr<ck::ICMCLTidalHLW> direct;
    ASSERT_EQ(ck::CreateInstance(ck::CLSID_CMCLTides2, &direct), ck::S_OK);
    direct->SetHeightMode(1);
    ASSERT_EQ(direct->SetDateTime(2026, 7, 4, 18.5), ck::S_OK);
    ASSERT_EQ(direct->SetStation(station.Get()), ck::S_OK);
    double expected = 0;
    ASSERT_EQ(direct->GetResult(&expected), ck::S_OK) << direct->LastError();
    EXPECT_NEAR(result, expected, 1e-9);

    // Another chart time, another height.
    view.chartTime = ck::OleDateFromCivil(2026, 7, 4, 21, 45);
    double later = 0;
    ASSERT_EQ(manager->FindNearestTidePort(nearSeattle.lon, nearSeattle.lat, &guid, &name, &later), 1);
    EXPECT_GT(std::fabs(later - result), 1e-3);

    // The nearest port has no prediction data: nothing is reported.
    EXPECT_EQ(manager->FindNearestTidePort(deg2nrm(-30.1), deg2nrm(0.1), &guid, &name, &result), 0);
}

TEST_F(ManagerTest, RouteGeneratorIsBoundToItsDatabase) {
    CreateDatabase("Demo");
    CreateDatabase("ENC+");
    std::vector<std::string> bound;
    auto bind = [&](const std::string& name, ck::IGeoDatabase* raw) {
        EXPECT_TRUE(raw);
        bound.push_back(name);
    };
    // None configured: the chart products.
    manager->bindRouteGenerator = bind;
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_EQ(manager->CRoutesDatabaseName(), "");
    ASSERT_EQ(manager->AddBase("Demo"), 1);
    EXPECT_FALSE(Progressed("C-Routes Info"));
    ASSERT_EQ(manager->AddBase("ENC+"), 1);
    EXPECT_TRUE(Progressed("C-Routes Info"));
    EXPECT_EQ(bound, std::vector<std::string>{"ENC+"});
    manager->UnInit();

    {
        win::IniFile ini(dir.path() / "CRoutes.ini");
        ini.WriteString("Config", "use_database", "Demo");
        ASSERT_TRUE(ini.UpdateFile());
    }
    bound.clear();
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_EQ(manager->CRoutesDatabaseName(), "Demo");
    ASSERT_EQ(manager->AddBase("ENC+"), 1);
    ASSERT_EQ(manager->AddBase("Demo"), 1);
    EXPECT_EQ(bound, std::vector<std::string>{"Demo"});
}

TEST_F(ManagerTest, AttachAndDetachViews) {
    CreateDatabase("Demo");
    ASSERT_EQ(manager->Init(""), 1);
    ASSERT_EQ(manager->AddBase("Demo"), 1);

    EXPECT_EQ(manager->AddView(nullptr, nullptr), 0);
    EXPECT_TRUE(Logged("<MapManager::AddView> InitializeView failed, view not attached.", 0));
    EXPECT_TRUE(manager->Views().empty());

    RecordingView main(27);
    ASSERT_EQ(manager->AddView(&main, nullptr), 1);
    EXPECT_TRUE(Logged("<MapManager::AddView> Completed successfully", 0));
    EXPECT_EQ(main.owner, manager.get());
    EXPECT_TRUE(main.managerInitialised);
    EXPECT_FALSE(main.piracy);
    EXPECT_TRUE(main.Called("ApplyInitialValues(default)"));
    EXPECT_FALSE(main.Called("SetDisplayCategory"));
    EXPECT_TRUE(main.Called("SetOption(11,1)"));
    EXPECT_EQ(main.databases, std::vector<std::string>{"Demo"});
    EXPECT_TRUE(main.main);
    EXPECT_TRUE(main.palette);
    EXPECT_EQ(main.updateCounter, 0);

    RecordingView small(28);
    TMapViewInitialValues values;
    values.presentationName = "NoSuchPresentation";
    values.displayCategory = 2;
    ASSERT_EQ(manager->AddView(&small, &values), 1);
    EXPECT_EQ(small.displayCategory, 2);
    EXPECT_EQ(small.main, manager->Symbolizations().front().presentation.Get());  // first one
    EXPECT_TRUE(small.Called("ApplyInitialValues"));

    ASSERT_EQ(manager->AddView(&main, nullptr), 1);  // attached twice
    EXPECT_EQ(manager->RemoveView(27), 1);
    EXPECT_TRUE(Logged("<MapManager::RemoveView> Completed successfully", 0));
    ASSERT_EQ(manager->Views().size(), 2u);
    EXPECT_EQ(manager->Views()[0], &small);
    EXPECT_EQ(manager->Views()[1], &main);
    EXPECT_TRUE(main.Called("SetOption(7,0)"));
    EXPECT_EQ(manager->RemoveView(29), 0);
    EXPECT_TRUE(Logged("<MapManager::RemoveView> MapView with specified ID not found, no views detached.", 0));

    EXPECT_EQ(manager->SelectObjectInViews(0, u"{x}", 1), 7);
    EXPECT_EQ(manager->CentreViewsOnDataset(28, "Demo", "1"), 5);
    RecordingView notReady(29, false);
    MapManager other;
    other.callback = &Callback;
    ASSERT_EQ(other.AddView(&notReady, nullptr), 1);
    EXPECT_EQ(other.SelectObjectInViews(0, nullptr, 0), 0);
    EXPECT_EQ(other.CentreViewsOnDataset(0, "Demo", "1"), 1);
}

TEST_F(ManagerTest, FailedAttachLeavesNoHalfInitialisedView) {
    CreateDatabase("Demo");
    ASSERT_EQ(manager->Init(""), 1);
    ASSERT_EQ(manager->AddBase("Demo"), 1);
    RecordingView view(27);
    view.throwAt = "ApplyInitialValues";
    events.clear();
    EXPECT_EQ(manager->AddView(&view, nullptr), 0);
    EXPECT_TRUE(Logged("<MapManager::InitializeView> Exception (putstate)", 0));
    EXPECT_TRUE(Logged("<MapManager::AddView> InitializeView failed, view not attached.", 0));
    EXPECT_FALSE(Logged("<MapManager::AddView> Completed successfully"));
    EXPECT_TRUE(manager->Views().empty());
    EXPECT_EQ(view.owner, nullptr);
    EXPECT_FALSE(view.managerInitialised);
    EXPECT_FALSE(view.backgroundDraw);
    EXPECT_TRUE(view.databases.empty());
    EXPECT_EQ(view.updateCounter, 0);
}

TEST_F(ManagerTest, ColourSchemesAndPalettes) {
    EXPECT_EQ(manager->SetColourScheme(2, true), ck::S_FALSE);  // no symbolizations yet
    EXPECT_EQ(manager->SetColourScheme(5, true), ck::S_FALSE);
    EXPECT_EQ(manager->ColourScheme(), 2);
    std::vector<uint32_t> window(25, 1);
    EXPECT_FALSE(manager->GetWindowColourTable(1, &window, true));
    EXPECT_TRUE(window.empty());
    ASSERT_EQ(manager->Init(""), 1);
    EXPECT_EQ(manager->ColourScheme(), 2);
    window.assign(25, 1);
    ASSERT_TRUE(manager->GetWindowColourTable(1, &window, true));
    ASSERT_EQ(window.size(), 20u);
    EXPECT_EQ(window[15], 0x80000005u);
    EXPECT_EQ(window[0], 0x80000008u);
    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    EXPECT_EQ(manager->SetColourScheme(4, true), ck::S_OK);
    EXPECT_EQ(view.paletteScheme, 4);
    ASSERT_TRUE(view.palette);
    EXPECT_FALSE(view.palette->entries.empty());
    ck::PaletteHandle night = view.palette;
    EXPECT_EQ(manager->SetColourScheme(5, true), ck::E_INVALIDARG);
    EXPECT_EQ(manager->ColourScheme(), 4);
    EXPECT_EQ(view.palette, night);

    // The own palette file is missing: the palette still comes from the kernel.
    std::filesystem::remove(dir.path() / "Color" / "Kestra.pal");
    EXPECT_EQ(manager->SetOwnPalette(true), ck::S_OK);
    EXPECT_TRUE(view.palette);
    // Built from the colour tables when the kernel is not asked.
    EXPECT_EQ(manager->SetColourScheme(0, false), ck::S_OK);
    ASSERT_TRUE(view.palette);
    EXPECT_EQ(view.palette->entries.size(), 1024u);
    ck::PaletteHandle palette;
    EXPECT_EQ(manager->GetSymbolizationPalette(view.main, &palette), ck::S_OK);
    EXPECT_EQ(palette, view.palette);
    EXPECT_EQ(manager->GetSymbolizationPalette(view.main, nullptr), ck::E_POINTER);
}

TEST_F(ManagerTest, SeededRegistryListsTheDefaultPresentations) {
    std::filesystem::copy_file(std::filesystem::path(PELVO_DEFAULTS_DIR) / "Registry.ini", dir.path() / "Registry.ini");
    std::vector<std::string> names;
    RegReadLocalMachineKeyNames("\\SOFTWARE\\Z-Ivi\\Topics\\" + ck::GuidToString(kDefaultTopicGuid) + "\\Pres", &names);
    EXPECT_EQ(names, (std::vector<std::string>{"S52", "Z-Ivi"}));
    ASSERT_EQ(manager->Init(""), 1);
    ASSERT_EQ(manager->Symbolizations().size(), 2u);
    EXPECT_EQ(manager->Symbolizations()[0].name, "S52");
    EXPECT_EQ(manager->Symbolizations()[1].name, "Z-Ivi");
}

class FontTaker final : public IControlAppearance {
public:
    bool SetFonts(const QFont& f3, const QFont& f2, const QFont& f1) override {
        got = {f3, f2, f1};
        return accept;
    }
    bool accept = true;
    std::vector<QFont> got;
};

TEST_F(ManagerTest, ControlsGetTheThreeFonts) {
    const ControlFonts& fonts = manager->Fonts();
    EXPECT_EQ(fonts.font1.family(), "Arial Narrow");
    EXPECT_EQ(fonts.font1.pointSize(), 12);
    EXPECT_EQ(fonts.font3.family(), "Haettenschweiler");
    EXPECT_EQ(fonts.font3.pointSize(), 18);
    EXPECT_EQ(fonts.font3.weight(), QFont::Bold);
    EXPECT_EQ(fonts.font2.weight(), QFont::Normal);
    FontTaker control;
    EXPECT_TRUE(manager->ApplyFonts(&control));
    ASSERT_EQ(control.got.size(), 3u);
    EXPECT_EQ(control.got[0], fonts.font3);
    EXPECT_EQ(control.got[2], fonts.font1);
    control.accept = false;
    EXPECT_FALSE(manager->ApplyFonts(&control));
    EXPECT_FALSE(manager->ApplyFonts(nullptr));
}

TEST_F(ManagerTest, PresentationsOfATopicAreCreatedOnce) {
    {
        win::Registry registry(dir.path() / "Registry.ini");
        std::string key = "SOFTWARE\\Z-Ivi\\Topics\\" + ck::GuidToString(kDefaultTopicGuid) + "\\Pres";
        registry.WriteString(win::Registry::Root::LocalMachine, key + "\\S52", "", "1");
        registry.WriteString(win::Registry::Root::LocalMachine, key + "\\Z-IVI", "", "1");
    }
    ASSERT_EQ(manager->Init(""), 1);
    ASSERT_EQ(manager->Symbolizations().size(), 2u);
    EXPECT_EQ(manager->Symbolizations()[1].name, "Z-Ivi");
    manager->LoadTopicSymbolizations(kDefaultTopicGuid, true);
    EXPECT_EQ(manager->Symbolizations().size(), 2u);
    EXPECT_EQ(manager->FindSymbolization("Z-Ivi", kDefaultTopicGuid), 1);

    RecordingView view(27);
    ASSERT_EQ(manager->AddView(&view, nullptr), 1);
    EXPECT_EQ(manager->SetViewPresentation("z-ivi", &view), ck::E_INVALIDARG);  // no symbolization of that name
    EXPECT_EQ(manager->SetViewPresentation("Z-Ivi", &view), ck::S_OK);
    EXPECT_EQ(view.presentationName, "Z-Ivi");
    EXPECT_EQ(manager->SetViewPresentation("Other", &view), ck::E_INVALIDARG);
    RecordingView notReady(28, false);
    EXPECT_EQ(manager->SetViewPresentation("S52", &notReady), ck::S_FALSE);

    ck::IUnknown* p = nullptr;
    EXPECT_EQ(manager->GetTopicPresentation("S52", &p), ck::S_OK);
    EXPECT_EQ(manager->GetTopicPresentation("Nope", &p), ck::E_NOINTERFACE);
    EXPECT_EQ(manager->GetTopicPresentation("", &p), ck::E_INVALIDARG);

    std::string label;
    EXPECT_EQ(manager->GetLabel(nullptr), ck::E_POINTER);
    const ck::HRESULT labelResult = manager->GetLabel(&label);
    EXPECT_TRUE(labelResult == ck::S_OK ? !label.empty() : labelResult == ck::S_FALSE);

    manager->SetSymbolScale(3500, 3500);
    EXPECT_EQ(manager->Symbolizations().size(), 2u);
    EXPECT_TRUE(view.main);
    int32_t a = 0, b = 0;
    ck::ComPtr<ck::IGeoPresentation> presentation;
    ASSERT_EQ(ck::QueryAs(view.main, &presentation), ck::S_OK);
    presentation->GetSymbolScale(&a, &b);
    EXPECT_EQ(a, 3500);
}

TEST_F(ManagerTest, UpdateMarker) {
    CreateDatabase("Demo");
    EXPECT_EQ(manager->IsBaseUpdating("Demo"), 0);
    std::ofstream(dir.path() / "Charts" / "Demo" / "ordan-updating.dat") << "Demo\r\nloading";
    EXPECT_EQ(manager->IsBaseUpdating("Demo"), 1);
    std::ofstream(dir.path() / "Charts" / "Demo" / "ordan-updating.dat") << "Other\n";
    EXPECT_EQ(manager->IsBaseUpdating("Demo"), 0);
    EXPECT_EQ(manager->IsBaseUpdating("NoSuch"), 0);
}

}  // namespace
