#pragma once
// A chart view that records the calls the manager makes and can be told to
// throw at one of them.
#include <stdexcept>
#include <string>
#include <vector>

#include "chart/manager/map_manager.h"

class RecordingView : public chart::manager::MapViewLink {
public:
    explicit RecordingView(int32_t id, bool ready = true) : id_(id), ready_(ready) {}

    std::vector<std::string> calls;
    std::string throwAt;  // call name that throws
    int updateCounter = 0;
    std::vector<std::string> databases;
    chartkernel::IUnknown* main = nullptr;
    chartkernel::PaletteHandle palette;
    int32_t paletteScheme = -1;
    int32_t displayCategory = -1;
    chart::manager::TMapViewInitialValues defaults;
    bool backgroundDraw = false;
    double chartTime = 0.0;

    int32_t ViewId() const override { return id_; }
    bool IsReady() const override { return ready_; }
    int32_t BeginUpdate() override {
        Record("BeginUpdate");
        return ++updateCounter;
    }
    int32_t EndUpdate(bool noRedraw) override {
        Record(noRedraw ? "EndUpdate(noredraw)" : "EndUpdate");
        if (updateCounter == 0) return 1;
        --updateCounter;
        return 0;
    }
    chartkernel::HRESULT SetKernelObject(int32_t kind, chartkernel::IUnknown* object) override {
        Record("SetKernelObject(" + std::to_string(kind) + ")");
        if (kind == chart::manager::viewobject::kMainPresentation) main = object;
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT SetOption(int32_t kind, int32_t value) override {
        Record("SetOption(" + std::to_string(kind) + "," + std::to_string(value) + ")");
        if (kind == chart::manager::viewoption::kBackgroundDraw) backgroundDraw = value != 0;
        return chartkernel::S_OK;
    }
    void ApplyInitialValues(const chart::manager::TMapViewInitialValues& values) override {
        Record(&values == &defaults ? "ApplyInitialValues(default)" : "ApplyInitialValues");
    }
    const chart::manager::TMapViewInitialValues& DefaultInitialValues() const override { return defaults; }
    int32_t SetDisplayCategory(int32_t category) override {
        Record("SetDisplayCategory");
        displayCategory = category;
        return 0;
    }
    chartkernel::HRESULT AddDatabase(const chart::manager::TMapGeoDatabase& database) override {
        Record("AddDatabase(" + database.name + ")");
        for (const std::string& n : databases)
            if (n == database.name) return chartkernel::S_OK;
        databases.push_back(database.name);
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT RemoveDatabase(const chart::manager::TMapGeoDatabase& database) override {
        Record("RemoveDatabase(" + database.name + ")");
        std::erase(databases, database.name);
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT AddTopicPresentation(chartkernel::IUnknown*) override {
        Record("AddTopicPresentation");
        return chartkernel::S_OK;
    }
    chartkernel::HRESULT SetPalette(const chartkernel::PaletteHandle& p, int32_t scheme) override {
        Record("SetPalette(" + std::to_string(scheme) + ")");
        palette = p;
        paletteScheme = scheme;
        return chartkernel::S_OK;
    }
    int32_t ReleasePresentations() override {
        Record("ReleasePresentations");
        main = nullptr;
        return 0;
    }
    chartkernel::HRESULT SelectObject(const char16_t*, int32_t, void*, int32_t) override {
        Record("SelectObject");
        return 7;
    }
    int32_t ShowObjectInDatabase(const std::string&, const std::string&) override {
        Record("ShowObjectInDatabase");
        return 5;
    }
    chartkernel::IUnknown* MainPresentation() const override { return main; }
    double ChartTime() const override { return chartTime; }

    bool Called(const std::string& name) const {
        for (const std::string& c : calls)
            if (c == name) return true;
        return false;
    }

private:
    void Record(const std::string& name) {
        calls.push_back(name);
        if (!throwAt.empty() && name.rfind(throwAt, 0) == 0) throw std::runtime_error("view failure");
    }
    int32_t id_;
    bool ready_;
};
