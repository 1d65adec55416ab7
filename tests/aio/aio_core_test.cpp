// Workspace provider, AIO manager and portrayal over the demo AIO database.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "tests/aio/aio_fixture.h"

namespace aiotest {
namespace {

using razava::RazavaAIOManager;
using razava::RazavaAIOWorkspaceProvider;

TEST(AioWorkspaceProvider, MissingDatabaseIsNoFailureAndIsProbedAgain) {
    SdkSetup sdk(false);
    auto provider = sdk::RefOf(new RazavaAIOWorkspaceProvider());
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
    EXPECT_EQ(provider->GetWorkspace(ws), 0);
    EXPECT_TRUE(ws.IsNull());
    bool available = true;
    EXPECT_EQ(provider->IsDatabaseAvailable(available), 0);
    EXPECT_FALSE(available);
    // Installed later: the next call finds it.
    sdk.WriteDemo();
    EXPECT_EQ(provider->GetWorkspace(ws), 0);
    ASSERT_FALSE(ws.IsNull());
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> again;
    EXPECT_EQ(provider->GetWorkspace(again), 0);
    EXPECT_EQ(again.Get(), ws.Get());  // cached
    void* out = reinterpret_cast<void*>(0x1);
    EXPECT_EQ(static_cast<uint32_t>(provider->QueryInterface("ISDKComponent", &out)), 0x80000009u);
    EXPECT_EQ(out, reinterpret_cast<void*>(0x1));
}

TEST(AioWorkspaceProvider, DisabledHandsOutNothingButAvailabilityIgnoresIt) {
    SdkSetup sdk;
    auto provider = sdk::RefOf(new RazavaAIOWorkspaceProvider());
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
    ASSERT_EQ(provider->GetWorkspace(ws), 0);
    ASSERT_FALSE(ws.IsNull());
    const bool off = false;
    provider->SetEnabled(off);
    EXPECT_EQ(provider->GetWorkspace(ws), 2);
    EXPECT_TRUE(ws.IsNull());
    bool available = false;
    provider->IsDatabaseAvailable(available);
    EXPECT_TRUE(available);
    // A renderer's reference outlives a close; the next open is a new workspace.
    const bool on = true;
    provider->SetEnabled(on);
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> held;
    provider->GetWorkspace(held);
    provider->Reset();
    provider->GetWorkspace(ws);
    EXPECT_NE(ws.Get(), held.Get());
}

TEST(AioWorkspaceProvider, DamagedDatabaseIsAFailureAndNothingIsCached) {
    SdkSetup sdk(false);
    std::filesystem::create_directories(sdk.AioFolder());
    std::ofstream(sdk.AioFolder() / "root.cat") << "not a catalogue at all";
    auto provider = sdk::RefOf(new RazavaAIOWorkspaceProvider());
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
    EXPECT_EQ(static_cast<uint32_t>(provider->GetWorkspace(ws)), 0x80000003u);
    EXPECT_TRUE(ws.IsNull());
    EXPECT_NE(sdk::gdb::LastOpenError().find("root.cat"), std::string::npos) << sdk::gdb::LastOpenError();
    // Repaired: the next call opens it.
    sdk.WriteDemo();
    EXPECT_EQ(provider->GetWorkspace(ws), 0);
    EXPECT_FALSE(ws.IsNull());
}

TEST(AioManager, OneManagerWhileTheSdkIsThere) {
    SdkSetup sdk;
    ChartSdkLevel = 0;
    EXPECT_TRUE(RazavaAIOManager::Instance().IsNull());
    ChartSdkLevel = 199;
    RazavaAIOManager* first = nullptr;
    {
        auto a = RazavaAIOManager::Instance();
        auto b = RazavaAIOManager::Instance();
        ASSERT_FALSE(a.IsNull());
        EXPECT_EQ(a.Get(), b.Get());
        EXPECT_EQ(a->AddRef(), 3u);
        a->Release();
        first = a.Get();
        a->RemoveInstalledAvcs("x");
    }
    // The last release ended it; a new one starts empty.
    auto c = RazavaAIOManager::Instance();
    ASSERT_FALSE(c.IsNull());
    EXPECT_TRUE(c->InstalledAvcs().empty());
    (void)first;
}

TEST(AioManager, InstanceAndLastReleaseDoNotRace) {
    SdkSetup sdk;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                auto m = RazavaAIOManager::Instance();
                if (m.IsNull() || !m->IsAvcsDatabase("CAES")) ++failures;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(AioManager, AvcsDatabasesAndInstalledList) {
    SdkSetup sdk;
    auto m = RazavaAIOManager::Instance();
    ASSERT_FALSE(m.IsNull());
    const std::pair<const char*, bool> names[] = {
        {"CAES", true}, {"(S63-GB)", true}, {"caes", false}, {"S63-GB", false}, {"CAES ", false}, {"", false}};
    for (auto [name, avcs] : names) EXPECT_EQ(m->IsAvcsDatabase(name), avcs) << name;
    // The SENC builder names the source's data server: its serial file, else its cells' producer.
    testsupport::TempDir sources;
    sources.write("gb/SERIAL.ENC", "GBWK50_26   20261201BASE      02.00 01X01");
    sources.write("pm/ENC_ROOT/SERIAL.ENC", "PMWK50_26   20261201BASE      02.00 01X01");
    sources.write("cells/GB/GB800001/GB800001.000", "cell");
    sources.write("empty/README.TXT", "nothing here");
    struct Step {
        const char* source;
        uint32_t result;
        bool installed;
    };
    const Step steps[] = {{"gb", 0, true},         {"gb", 0, true},     {"pm", 0, false},
                          {"cells", 0, true},      {"empty", 0x80000012u, true}, {"missing", 0x80000012u, true}};
    for (const Step& step : steps) {
        EXPECT_EQ(static_cast<uint32_t>(m->UpdateInstalledAvcs("GB800001", sources.file(step.source).string())), step.result)
            << step.source;
        EXPECT_EQ(m->InstalledAvcs().count("GB800001"), step.installed ? 1u : 0u) << step.source;
    }
    EXPECT_EQ(m->RemoveInstalledAvcs("(GB800001)"), 0);
    EXPECT_TRUE(m->InstalledAvcs().empty());
    EXPECT_EQ(m->RemoveInstalledAvcs(""), 0);
    EXPECT_EQ(m->RemoveInstalledAvcs("(S63-GB)"), 0);
}

TEST(AioPortrayal, CatalogueWithTheChartsColoursAndTheSchemesPalette) {
    SdkSetup sdk;
    auto host = std::make_shared<FakeHost>();
    razava::SetAioChartHost(host);
    auto m = RazavaAIOManager::Instance();
    std::u16string name;
    EXPECT_EQ(static_cast<uint32_t>(m->GetSymbolizationName(RazavaAIOManager::AioSymbols, name)), 0x80000011u);
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> catalogue, again;
    ASSERT_EQ(m->GetSymbolSetCatalog(catalogue), 0);
    ASSERT_FALSE(catalogue.IsNull());
    ASSERT_EQ(m->GetSymbolSetCatalog(again), 0);
    EXPECT_EQ(catalogue.Get(), again.Get());
    EXPECT_EQ(m->GetSymbolizationName(RazavaAIOManager::AioSymbols, name), 0);
    EXPECT_FALSE(name.empty());
    const auto unknown = static_cast<RazavaAIOManager::SDLSymbolizations>(2);
    EXPECT_EQ(static_cast<uint32_t>(m->GetSymbolizationName(unknown, name)), 0x80000011u);
    EXPECT_TRUE(name.empty());

    // CHRED (5) of the night palette (4): red 5, green 4, blue 7, opaque.
    sdk::SDKRefPtr<sdk::vis::sdl::IPaletteManager> palettes;
    ASSERT_EQ(catalogue->GetPaletteManager(palettes.GetAddressOf()), 0);
    uint32_t argb = 0;
    sdk::SDKStringHandler night("NIGHT"), red("CHRED");
    ASSERT_EQ(palettes->GetColour(night, red, &argb), 0);
    EXPECT_EQ(argb, 0xFF050407u);

    host->colour = 153 | 102 << 8 | 51 << 16;
    sdk::gfx::Colour c;
    ASSERT_EQ(m->GetS52Colour(5, c), 0);
    EXPECT_NEAR(c.r, 0.6, 1e-6);
    EXPECT_NEAR(c.g, 0.4, 1e-6);
    EXPECT_NEAR(c.b, 0.2, 1e-6);
    EXPECT_EQ(c.a, 1.0f);

    // Another symbolization kind rebuilds the catalogue.
    host->kind = "Z-Ivi";
    ASSERT_EQ(m->GetSymbolSetCatalog(again), 0);
    EXPECT_NE(catalogue.Get(), again.Get());
    EXPECT_FALSE(m->S52Mode());
}

TEST(AioPortrayal, SchemeNamesAndLayoutsByLevel) {
    const std::pair<int, const char*> schemes[] = {{0, "DAY"}, {1, "DUSK"}, {2, "DUSK"}, {3, "DUSK"},
                                                  {4, "NIGHT"}, {5, "DAY"}, {-1, "DAY"}};
    for (auto [scheme, name] : schemes) EXPECT_STREQ(razava::PaletteNameOfScheme(scheme), name);

    // A PCT with only the newer layout fails at level 152.
    SdkSetup sdk;
    testsupport::TempDir portrayal;
    std::filesystem::create_directories(portrayal.path() / "portrayal" / "s52");
    std::filesystem::create_directories(portrayal.path() / "portrayal" / "aio");
    for (const char* set : {"s52", "aio"}) {
        const std::string folder = std::string("portrayal/") + set + "/";
        std::filesystem::copy_file(std::string(PELVO_SOURCE_DEFAULTS "/") + folder + set + ".psc",
                                   portrayal.path() / folder / (std::string(set) + ".psc"));
        std::ofstream(portrayal.path() / folder / (std::string(set) + ".pct"))
            << "<portrayal><symbol_set><path>" << set << ".psc</path></symbol_set></portrayal>";
    }
    sdk::SetSDKConfigText("global/program_files/root_path", portrayal.path().string());
    ChartSdkLevel = 152;
    {
        auto m = RazavaAIOManager::Instance();
        sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> catalogue;
        EXPECT_EQ(static_cast<uint32_t>(m->GetSymbolSetCatalog(catalogue)), 0x80000003u);
        EXPECT_TRUE(catalogue.IsNull());
        ChartSdkLevel = 153;
        EXPECT_EQ(m->GetSymbolSetCatalog(catalogue), 0);
        // A number where a text belongs.
        sdk::SetSDKConfigInteger("portrayal/root_path", 7);
    }
    auto fresh = RazavaAIOManager::Instance();
    sdk::SDKRefPtr<sdk::vis::sdl::ISymbolSetCatalog> none;
    EXPECT_EQ(static_cast<uint32_t>(fresh->GetSymbolSetCatalog(none)), 0x80000003u);
}

}  // namespace
}  // namespace aiotest
