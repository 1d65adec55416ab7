#pragma once
// The chart manager: the one owner of the chart kernel. It opens the chart
// databases, keeps one presentation (symbolization) per registered
// presentation with its palette, remembers the supplementary products of
// each database and keeps every attached chart view supplied with all of it.
// All calls run on the main thread; the manager has no lock.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "chart/manager/control_fonts.h"
#include "chart/manager/map_view_link.h"
#include "platform/chartkernel/geo_database.h"
#include "platform/chartkernel/kernel_object.h"
#include "platform/chartkernel/kernel_services.h"
#include "platform/chartkernel/render/render_interfaces.h"
#include "platform/chartkernel/tide_calculators.h"

namespace chart::manager {

class TMapUpdateListCache;

// Event callback: kind 0 log line (value 0 life cycle and views, 1 database
// operations), kind 1 progress text. The result is ignored.
using MapManagerCallback = int32_t (*)(int32_t kind, int32_t value, void* data, int32_t value2, const char* text);

// One open chart database with the kernel objects that belong to it.
struct TMapGeoDatabase {
    std::string name;        // for the default database the name the kernel reports
    std::string secondName;  // always empty
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    chartkernel::GUID topic;
    void* reservedPointer = nullptr;
    // Used for drawing and dictionary queries: the manual-update wrapper's
    // database when wrapping succeeded, otherwise the raw database.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
    // The database object itself: products, tide ports, piracy, lookups.
    chartkernel::ComPtr<chartkernel::IGeoDatabase> rawDatabase;
    chartkernel::ComPtr<chartkernel::IGeoDatabaseCells> secondary;
    chartkernel::ComPtr<chartkernel::IUpdateCompanion> companion;
    chartkernel::ComPtr<chartkernel::IManualUpdate> manualUpdate;  // kept to detach it on release
    uint8_t reservedFlag = 0;
    uint8_t hasEnc = 0;
    std::shared_ptr<TMapUpdateListCache> updateListCache;

    // Deletes the update-list cache, detaches the manual-update wrapper and
    // releases every interface. Safe to call twice.
    void ReleaseKernelObjects();
};

// One presentation with its palette for the current colour scheme.
struct TMapSymbolization {
    chartkernel::ComPtr<chartkernel::IUnknown> presentation;
    std::string name;  // "S52", "Z-Ivi", ...
    chartkernel::PaletteHandle palette;
    chartkernel::GUID topic;
};

struct TMapTidePort {
    int32_t lon = 0;
    int32_t lat = 0;
    chartkernel::GUID guid;
    uint8_t flag = 0;
};

struct TMapPiracy {
    int32_t lon = 0;
    int32_t lat = 0;
    double date = 1.0;
    int32_t type = 0;
    std::string texts[5];
    chartkernel::GUID guid;
};

struct TMapSupplementaryData {
    std::string database;
    std::string title;
    std::string description;
    int32_t code = -1;
    bool enabled = false;
};

// A tide or stream object as the chart view's object search fills it.
struct TMapTideObject {
    int32_t word1 = 0;
    int32_t word2 = 0;
    chartkernel::GUID guid;
    uint8_t flag = 0;
};

struct TMapAcronym {
    int32_t code = -1;
    std::string acronym;
    std::string name;
};

// Default presentation topic.
constexpr chartkernel::GUID kDefaultTopicGuid{
    0x4C0D7C80, 0xBE95, 0x11D2, {0x8D, 0x71, 0x00, 0x80, 0x48, 0xC2, 0x19, 0xD3}};

class MapManager {
public:
    MapManager();
    ~MapManager();
    MapManager(const MapManager&) = delete;
    MapManager& operator=(const MapManager&) = delete;

    // The installed kernel's generation (major x 100 + minor, 402 when not
    // found) and the SDK's level (0 without the SDK), as found at start-up.
    static int32_t KernelVersion();
    static int32_t SdkLevel();

    // Life cycle. Init: 1 success, 0 failure (the manager is then empty).
    int32_t Init(const std::string& startDatabase);
    void UnInit();
    bool IsInitialised() const { return initialised_; }

    // Attached views.
    int32_t AddView(MapViewLink* view, const TMapViewInitialValues* values);
    int32_t InitializeView(MapViewLink* view, const TMapViewInitialValues* values);
    chartkernel::HRESULT addDatabases(MapViewLink* view);
    int32_t RemoveView(int32_t viewId);
    void RedrawViews();
    int32_t SelectObjectInViews(int32_t viewId, const char16_t* guidText, int32_t flag);
    int32_t CentreViewsOnDataset(int32_t viewId, const std::string& databaseName, const std::string& objectId);
    const std::vector<MapViewLink*>& Views() const { return views_; }

    // Chart databases.
    int32_t AddBase(const std::string& name);
    int32_t RemoveBase(const std::string& name);
    chartkernel::HRESULT ReloadBase(const std::string& name);
    chartkernel::HRESULT GetBase(const std::string& name, chartkernel::IGeoDatabase** outDatabase,
                                 chartkernel::IUpdateCompanion** outCompanion);
    chartkernel::HRESULT GetBaseByIndex(uint32_t index, chartkernel::IGeoDatabase** outDatabase);
    bool HasBase(const std::string& name) const;
    bool ScanBaseNames() const;
    int32_t GetInstalledBaseCount();
    void GetInstalledBaseName(int32_t index, std::string* outName, std::string* outLabel);
    std::string GetBaseNames() const;
    chartkernel::HRESULT LoadTidePorts(chartkernel::IGeoDatabase* rawDatabase);
    chartkernel::HRESULT LoadPiracy(chartkernel::IGeoDatabase* rawDatabase);
    const std::vector<TMapGeoDatabase>& Databases() const { return databases_; }

    // Presentations.
    chartkernel::HRESULT LoadSymbolizations();
    // E_NOINTERFACE when the presentation library cannot be created.
    chartkernel::HRESULT LoadTopicSymbolizations(const chartkernel::GUID& topic, bool attachToViews);
    chartkernel::HRESULT EnsureS52Symbolization();
    int32_t FindSymbolization(const std::string& name, const chartkernel::GUID& topic) const;
    chartkernel::HRESULT GetTopicPresentation(const std::string& name, chartkernel::IUnknown** out);
    void Symbs2View(MapViewLink* view, const TMapViewInitialValues* values);
    chartkernel::HRESULT SetViewPresentation(const std::string& name, MapViewLink* view);
    chartkernel::HRESULT GetSymbolizationPalette(chartkernel::IUnknown* presentation, chartkernel::PaletteHandle* out);
    void SetSymbolScale(int32_t a, int32_t b);
    chartkernel::HRESULT GetLabel(std::string* out);
    // Hands the three fonts to the control (font 3, 2, 1); false without a
    // control or when it refuses them.
    bool ApplyFonts(IControlAppearance* control) const;
    const ControlFonts& Fonts() const { return fonts_; }
    const std::vector<TMapSymbolization>& Symbolizations() const { return symbolizations_; }

    // Palettes and colour schemes (0 Day Bright, 1 Day Blackback, 2 Day
    // Whiteback, 3 Dusk, 4 Night).
    chartkernel::HRESULT SetColourScheme(int32_t scheme, bool reload);
    chartkernel::HRESULT SetOwnPalette(bool on);
    // Exactly 20 window colours of the chart loader when the calibrated table
    // of the scheme exists (S-52 or Z-Ivi set); false and empty otherwise.
    bool GetWindowColourTable(int32_t scheme, std::vector<uint32_t>* colours, bool s52);
    int32_t ColourScheme() const { return colourScheme_; }
    bool OwnPalette() const { return ownPalette_; }
    // The calibrated colours of a palette (0..4; 3 dusk, 4 night) as (slot,
    // RGB) pairs, S-52 or INT 1; false without a table. Bound by the program
    // to the monitor's colour calibration.
    using CalibratedPairs = std::vector<std::pair<int32_t, uint32_t>>;
    std::function<bool(int32_t palette, bool int1, CalibratedPairs* pairs)> calibratedTable;
    // While on (and a table is bound), colours read from the kernel
    // palettes are replaced by the calibrated ones.
    void SetColourCalibration(bool on) { colourCalibration_ = on; }
    bool ColourCalibration() const { return colourCalibration_ && calibratedTable != nullptr; }
    // The calibrated pairs of a palette; false while the calibration is off
    // or the table cannot be had.
    bool CalibratedColours(int32_t palette, bool int1, CalibratedPairs* pairs) const;

    // Supplementary products, remembered per database in Supplementary.ini.
    void GetSupplementaryProducts(const std::string& name, std::vector<TMapSupplementaryData>* out);
    int32_t SetSupplementaryProduct(const std::string& name, int32_t code, bool on, bool store);
    int32_t LoadSupplementaryProduct(const std::string& name, int32_t code);
    int32_t SwitchOffSupplementaryProducts(const std::string& name, bool store);

    // Database queries and the update marker.
    bool GetAcronyms(std::vector<TMapAcronym>* out);
    int32_t IsBaseUpdating(const std::string& name);
    // Nearest tide port to a chart position and the calculator's result for
    // it at the main view's chart time: 1 found, 0 otherwise.
    int32_t FindNearestTidePort(int32_t lon, int32_t lat, chartkernel::GUID* outGuid, std::string* outName,
                                double* outResult);
    // One reference passes to the caller.
    int32_t GetTidePortObject(const chartkernel::GUID& guid, chartkernel::IGeoObject** out);
    int32_t FindObjectInProductBases(const TMapTideObject& record, chartkernel::IGeoObject** out);
    // 0 records found, 1 none, E_INVALIDARG, E_UNEXPECTED (no piracy database).
    int32_t GetPiracyIncidents(const std::vector<chartkernel::GUID>* guids, std::vector<TMapPiracy>* out);
    bool DateDependentFilter(double* date) const {
        if (date) *date = dateDependentDate_;
        return dateDependent_;
    }
    void SetDateDependentFilter(bool on, double date);
    // The update list of an open database, refreshed when invalid; safe from the
    // drawing thread (the caller holds the returned cache). Null when not open.
    std::shared_ptr<TMapUpdateListCache> GetUpdateListCache(const std::string& name);

    // State read by other parts.
    bool LimitedScale() const { return limitedScale_; }
    bool HasTideData() const { return tideData_; }
    const std::vector<TMapTidePort>& TidePorts() const { return tidePorts_; }
    const std::string& TideDatabaseName() const { return tideDatabaseName_; }
    const std::vector<std::string>& PiracyDatabases() const { return piracyDatabases_; }
    const std::string& PiracyNote() const { return piracyNote_; }
    chartkernel::IPresentationLibrary* PresentationLibrary() const { return presentationLibrary_.Get(); }
    chartkernel::ICMCLTidalHLW* TideHeightCalculator() const { return tideHeight_.Get(); }
    chartkernel::ICMCLStreamCalculator* TideStreamCalculator() const { return tideStream_.Get(); }

    // The main view (id 27) when attached, for the products of the main view.
    MapViewLink* MainView() const;

    // Registry store the presentations of a topic are read from (the
    // program folder's store unless set).
    void SetRegistryFile(const std::string& file) { registryFile_ = file; }
    const std::string& RegistryFile() const { return registryFile_; }

    // Set by the owner after construction and before Init.
    MapManagerCallback callback = nullptr;
    // The route generator binds itself to the C-Routes database (its name
    // and raw database) as that database opens; unset while there is none.
    std::function<void(const std::string& name, chartkernel::IGeoDatabase* rawDatabase)> bindRouteGenerator;
    // A database being removed: the route generator releases it when bound to it.
    std::function<void(const std::string& name)> releaseRouteGenerator;
    // The tide server's chart tide and stream display, switched as
    // supplementary product 81 of every database; bound by the program
    // while its tide manager runs (unset: the product is the kernel's).
    struct TideServerDisplay {
        std::function<bool()> available;
        std::function<bool()> enabled;
        std::function<void(bool on)> setEnabled;
    };
    TideServerDisplay tideServerDisplay;
    // The display side's palette files over the ones written from the
    // presentations (the calibrated colours of the monitor in use); called
    // each time the palette files are written. Unset: the presentations' own.
    std::function<void(const std::vector<TMapSymbolization>& presentations)> writeCalibratedPalettes;
    // "use_database" of [Config] in CRoutes.ini, read by Init.
    const std::string& CRoutesDatabaseName() const { return cRoutesDatabaseName_; }

    // Log line to the callback (kind 0) and to the debug output.
    void Log(const std::string& text, int32_t value = 0);
    // Progress text to the callback only (kind 1).
    void Progress(const std::string& text);

private:
    void InsertDatabase(TMapGeoDatabase&& record);
    TMapGeoDatabase* FindDatabase(const std::string& name);
    const TMapGeoDatabase* FindDatabase(const std::string& name) const;
    void ReleaseSymbolizations();
    void WritePaletteFiles();
    void StoreProductState(const std::string& database, int32_t code, bool on);
    void SetViewsLimitedScale(bool on);
    void SetViewsPiracy();
    bool EnsurePresentationLibrary();

    bool initialised_ = false;
    int32_t symbolScaleA_ = 4900;
    int32_t symbolScaleB_ = 4900;
    chartkernel::GUID lastTopic_;
    bool ownPalette_ = false;
    bool colourCalibration_ = false;
    int32_t colourScheme_ = 0;
    bool limitedScale_ = false;
    bool tideData_ = false;
    std::string cRoutesDatabaseName_;
    std::vector<MapViewLink*> views_;
    std::vector<TMapGeoDatabase> databases_;
    // Update-list caches by database name, read by the drawing thread without
    // touching databases_; changed only together with databases_.
    struct UpdateListEntry {
        std::string name;
        chartkernel::ComPtr<chartkernel::IGeoDatabase> database;
        std::shared_ptr<TMapUpdateListCache> cache;
    };
    mutable std::mutex updateListMutex_;
    std::vector<UpdateListEntry> updateLists_;
    void ForgetUpdateList(const std::string& name);
    std::vector<TMapSymbolization> symbolizations_;
    bool dateDependent_ = false;
    double dateDependentDate_ = 0.0;
    chartkernel::ComPtr<chartkernel::IPresentationLibrary> presentationLibrary_;
    chartkernel::ComPtr<chartkernel::ICMCLTidalHLW> tideHeight_;
    chartkernel::ComPtr<chartkernel::ICMCLStreamCalculator> tideStream_;
    std::vector<TMapTidePort> tidePorts_;
    std::string tideDatabaseName_;
    std::vector<std::string> piracyDatabases_;
    std::vector<TMapPiracy> piracy_;
    std::string piracyDatabaseName_;
    std::string piracyNote_;
    std::string libraryVersion_;
    std::string registryFile_;
    ControlFonts fonts_;
};

}  // namespace chart::manager
