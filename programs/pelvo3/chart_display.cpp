#include "programs/pelvo3/chart_display.h"

#include <cstdlib>
#include <system_error>

#include "chart/view/map_view.h"
#include "chart/view/widget/map_view_widget.h"
#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/geodesy/geodesy.h"

namespace {

constexpr const char* kDatabaseName = "Demo";
constexpr double kStartLatDeg = 58.0 + 54.0 / 60.0;
constexpr double kStartLonDeg = 10.0 + 40.0 / 60.0;
constexpr double kStartScale = 30000.0;

}  // namespace

std::filesystem::path BundledDemoEncRoot() {
    if (const char* root = std::getenv("PELVO3_DEMO_ENC_ROOT"); root && *root) return root;
    return PELVO_DEMO_ENC_ROOT;
}

struct ChartDisplay::Kernel {
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
    chartkernel::ComPtr<chartkernel::IPresentationLibrary> library;
};

ChartDisplay::ChartDisplay() = default;

ChartDisplay::~ChartDisplay() { Stop(); }

bool ChartDisplay::Start(const std::filesystem::path& programFolder, const std::filesystem::path& demoEncRoot,
                         MapViewWidget& widget, std::string* why) {
    using namespace chartkernel;
    auto fail = [why](const std::string& text) {
        if (why) *why = text;
        return false;
    };
    const auto chartArea = programFolder / "Charts";
    std::error_code ec;
    std::filesystem::create_directories(chartArea, ec);
    SetChartArea(chartArea.string());

    kernel_ = std::make_unique<Kernel>();
    // First start: the database is made and the demo cells imported once.
    const bool firstStart = !std::filesystem::exists(chartArea / kDatabaseName);
    if (firstStart) {
        if (!std::filesystem::exists(demoEncRoot / "CATALOG.031"))
            return fail("No chart database and no demo exchange set at " + demoEncRoot.string());
        ComPtr<IInstalledDatabases> installed;
        if (CreateInstance(CLSID_InstalledDatabases, &installed) != S_OK || installed->Create(kDatabaseName) != S_OK)
            return fail("The chart database could not be created");
    }
    if (CreateInstance(CLSID_GeoDatabase, &kernel_->database) != S_OK ||
        kernel_->database->Open(kDatabaseName) != S_OK)
        return fail("The chart database could not be opened");
    if (firstStart) {
        ComPtr<IGeoDatabaseImport> import;
        uint32_t imported = 0, failed = 0;
        if (kernel_->database.As(&import) != S_OK ||
            import->ImportFolder(demoEncRoot.string(), &imported, &failed) != S_OK || imported == 0)
            return fail("The demo exchange set could not be imported");
    }

    view_ = std::make_unique<MapView>();
    widget.SetView(view_.get());
    if (view_->Init(&widget, kMapViewMain) != 1) return fail("The chart view could not be initialised");

    if (CreatePresentationLibrary(kernel_->library.Put()) != S_OK)
        return fail("The presentation library could not be created");
    ComPtr<IUnknown> presentation, second;
    ComPtr<IPaletteService> palettes;
    PaletteHandle palette;
    if (kernel_->library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put()) != S_OK ||
        kernel_->library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, second.Put()) != S_OK ||
        kernel_->library.As(&palettes) != S_OK || palettes->MakePalette(&palette, 0, 0, 0, 0, 0) != S_OK)
        return fail("The S-52 presentation could not be created");

    view_->BeginUpdate();
    view_->SetKernelObject(3, kernel_->library.Get());
    TMapViewDatabase record;
    record.name = kDatabaseName;
    record.database = ComPtr<IUnknown>(kernel_->database.Get());
    record.hasEnc = true;
    view_->AddDatabase(record);
    view_->SetKernelObject(4, presentation.Get());
    view_->SetKernelObject(5, second.Get());
    view_->SetPalette(palette, 0);
    view_->SetOption(11, 1);  // draw in the background
    TMapViewInitialValues values;
    values.centreLat = deg2nrm(kStartLatDeg);
    values.centreLon = deg2nrm(kStartLonDeg);
    values.scale = kStartScale;
    values.displayFlagC = 1;  // north arrow
    view_->ApplyInitialValues(&values);
    view_->SetAttached(true);
    view_->EndUpdate(false);
    return true;
}

void ChartDisplay::Stop() {
    if (view_) {
        view_->StopBackgroundDraw();
        view_->UnInit();
        view_.reset();
    }
    kernel_.reset();
}
