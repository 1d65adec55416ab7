#pragma once

// The demo exchange set imported into a chart database, a host with
// explicit display values that records what the checks report, and a
// navigation object in front of the kernel's that can be made to fail.

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chart/dangers/danger_check_host.h"
#include "chart/dangers/safety_session.h"
#include "platform/chartkernel/chart_kernel.h"
#include "support/demo_database.h"
#include "support/demo_positions.h"
#include "support/temp_dir.h"

namespace dangertest {

using chartkernel::ComPtr;
using chartkernel::HRESULT;

// A position of the demo chart's local frame (metres from the island centre).
inline GeoPoint Demo(double x, double y) { return testsupport::DemoPoint(x, y); }

// A position of the antimeridian cell's local frame (metres from 16 45 S on
// the meridian; longitudes wrap).
inline GeoPoint Dateline(double x, double y) { return testsupport::DatelinePoint(x, y); }

class TestHost : public chart::dangers::DangerCheckHost {
public:
    std::vector<chart::dangers::DangerDatabase> DangerDatabases() override { return databases; }
    HRESULT GetKernelProperty(int32_t id, chartkernel::Variant* out) override {
        if (id == failProperty) return chartkernel::E_FAIL;
        for (const auto& p : properties)
            if (p.first == id) {
                *out = p.second;
                return chartkernel::S_OK;
            }
        out->Clear();
        return chartkernel::S_FALSE;
    }
    void Redraw() override { ++redraws; }
    void Report(const chart::dangers::DangerCheckReport& report) override {
        std::lock_guard<std::mutex> lock(mutex);
        reports.push_back(report);
    }
    ordan::util::CritSection* OwnShipResultLock() override { return &ownShipLock; }
    ordan::util::CritSection* RouteResultLock() override { return &routeResultLock; }
    ordan::util::CritSection* RouteDangerLock() override { return &routeDangerLock; }

    chart::dangers::DangerCheckReport LastReport() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports.empty() ? chart::dangers::DangerCheckReport{} : reports.back();
    }
    size_t ReportCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports.size();
    }

    std::vector<chart::dangers::DangerDatabase> databases;
    std::vector<std::pair<int32_t, chartkernel::Variant>> properties = {
        {chart::dangers::kPropSafetyContour, chartkernel::Variant::R4(10.0f)},
        {chart::dangers::kPropSafetyDepth, chartkernel::Variant::R4(10.0f)},
    };
    int32_t failProperty = -1;
    std::atomic<int> redraws{0};  // called from the check workers
    std::mutex mutex;
    std::vector<chart::dangers::DangerCheckReport> reports;
    ordan::util::CritSection ownShipLock, routeResultLock, routeDangerLock;
};

// The kernel's navigation object with switchable faults.
class FaultyNavigation final
    : public chartkernel::ObjectBase<FaultyNavigation, chartkernel::ISafetyNavigation2, chartkernel::IGeoProperties> {
public:
    explicit FaultyNavigation(ComPtr<chartkernel::ISafetyNavigation2> inner) : inner_(std::move(inner)) {
        inner_.As(&innerProperties_);
    }
    HRESULT SelectDatabase(chartkernel::IGeoDatabase* db) override { return inner_->SelectDatabase(db); }
    HRESULT SetQueryFilter(chartkernel::IGeoDatabaseQueryFilter* f) override { return inner_->SetQueryFilter(f); }
    HRESULT SetCheckArea(const TGeoPolygone* area) override {
        const HRESULT hr = inner_->SetCheckArea(area);
        return ++areas_ == rejectArea ? chartkernel::S_FALSE : hr;
    }
    HRESULT RunQuery(chartkernel::ISafetyResultIterator** out) override {
        if (failQueries) return chartkernel::E_FAIL;
        return inner_->RunQuery(out);
    }
    HRESULT Reset() override { return inner_->Reset(); }
    HRESULT TakeDataSets(chartkernel::IGeoDataSetIterator** out) override { return inner_->TakeDataSets(out); }
    HRESULT SetProperty(int32_t id, const chartkernel::Variant& v) override {
        return innerProperties_->SetProperty(id, v);
    }
    HRESULT GetProperty(int32_t id, chartkernel::Variant* v) override { return innerProperties_->GetProperty(id, v); }

    bool failQueries = false;
    int rejectArea = -1;  // the n-th area (counted from 1) is answered S_FALSE

private:
    ComPtr<chartkernel::ISafetyNavigation2> inner_;
    ComPtr<chartkernel::IGeoProperties> innerProperties_;
    int areas_ = 0;
};

// A maker that puts a FaultyNavigation in front of the kernel's; *made gets it.
inline chart::dangers::SafetyKernelMaker FaultyMaker(ComPtr<FaultyNavigation>* made) {
    return [made](chart::dangers::SafetyKernelObjects* out) {
        HRESULT hr = chart::dangers::MakeSafetyKernelObjects(out);
        if (hr < 0) return hr;
        *made = FaultyNavigation::Create(out->navigation);
        out->navigation = ComPtr<chartkernel::ISafetyNavigation2>(made->Get());
        return chartkernel::S_OK;
    };
}

// The demo set in a database "(S57-DEMO)" of a temporary chart area.
class DemoChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string root = PELVO_DEMO_ENC_ROOT;
        if (!std::filesystem::exists(std::filesystem::path(root) / "AA5PELV1" / "AA5PELV1.000"))
            GTEST_SKIP() << "no demo data in " << root;
        uint32_t imported = 0;
        ASSERT_EQ(testsupport::ImportDemoDatabase(dir_.path(), "(S57-DEMO)", root, &db_, &imported), "");
        ASSERT_EQ(imported, 2u);
        host_.databases.push_back({"(S57-DEMO)", db_});
    }
    void TearDown() override { chartkernel::SetChartArea(""); }

    testsupport::TempDir dir_;
    ComPtr<chartkernel::IGeoDatabase> db_;
    TestHost host_;
};

inline int CountClass(const std::vector<chart::dangers::TDangerObject>& list, int32_t cls) {
    int n = 0;
    for (const auto& r : list) n += r.objectClass == cls;
    return n;
}

}  // namespace dangertest
