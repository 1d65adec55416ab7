#pragma once
// The SDK set up for the overlay: level 1.6, the portrayal files of the
// source tree, a geodatabase root in a temporary folder with the demo AIO
// database written into it (or none).
#include <filesystem>
#include <string>

#include "aio/aio_chart_host.h"
#include "aio/aio_manager.h"
#include "aio/aio_workspace_provider.h"
#include "platform/chartsdk/chart_versions.h"
#include "support/temp_dir.h"
#include "tools/aiogen/demo_aio_set.h"

namespace aiotest {

class SdkSetup {
public:
    explicit SdkSetup(bool withDatabase = true) {
        sdk::ClearSDKConfig();
        ChartSdkLevel = 199;
        sdk::SetSDKConfigText("geodatabase/root_path", root_.path().string());
        sdk::SetSDKConfigText("global/program_files/root_path", PELVO_SOURCE_DEFAULTS);
        sdk::SetSDKConfigText("portrayal/root_path", "portrayal");
        sdk::SetSDKConfigText("portrayal/s52/path", "s52/s52.pct");
        sdk::SetSDKConfigText("portrayal/aio/path", "aio/aio.pct");
        razava::RazavaAIOWorkspaceProvider::ForgetRootPathForTests();
        if (withDatabase) WriteDemo();
    }
    ~SdkSetup() {
        razava::SetAioChartHost(nullptr);
        razava::RazavaAIOWorkspaceProvider::ForgetRootPathForTests();
        sdk::ClearSDKConfig();
        ChartSdkLevel = 0;
    }
    void WriteDemo() {
        std::string error;
        if (!aiogen::WriteDemoAioDatabase(AioFolder(), &error)) throw std::runtime_error(error);
    }
    std::filesystem::path AioFolder() const { return root_.path() / "AIO"; }
    std::filesystem::path Root() const { return root_.path(); }

private:
    testsupport::TempDir root_;
};

// The workspace through the manager, as the renderers get it.
inline sdk::SDKRefPtr<sdk::gdb::IWorkspace> OpenWorkspace() {
    auto manager = razava::RazavaAIOManager::Instance();
    sdk::SDKRefPtr<razava::RazavaAIOWorkspaceProvider> provider;
    sdk::SDKRefPtr<sdk::gdb::IWorkspace> ws;
    if (!manager.IsNull() && manager->GetWorkspaceProvider(provider) == 0) provider->GetWorkspace(ws);
    return ws;
}

}  // namespace aiotest

namespace aiotest {

// A chart side without a chart: palette colours from a table, a scheme and
// a symbolization kind the test sets.
class FakeHost : public razava::AioChartHost {
public:
    bool HasMainView() const override { return mainView; }
    std::string SymbolizationKind() const override { return kind; }
    uint32_t PaletteColour(int32_t index, int32_t palette) const override {
        const int32_t p = palette < 0 ? scheme : palette;
        // red = index, green = palette, blue = 7: tells every read apart.
        return colour ? colour : static_cast<uint32_t>(index) | static_cast<uint32_t>(p) << 8 | 7u << 16;
    }
    bool HasManager() const override { return true; }
    int32_t ColourScheme() const override { return scheme; }
    int32_t ScreenPixelsPerMetre() const override { return 4900; }
    bool SetCentre(const GeoPoint& c) override {
        if (centre == c) return false;
        centre = c;
        return true;
    }
    bool mainView = true;
    std::string kind = "S52";
    int32_t scheme = 0;
    uint32_t colour = 0;
    GeoPoint centre{};
};

}  // namespace aiotest
