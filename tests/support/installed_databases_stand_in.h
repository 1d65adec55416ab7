#pragma once

// A stand-in for the chart kernel's installed-database enumerator whose
// status export answers what the test sets (after waiting for `release`
// when the test holds it), put in the kernel's place for the life of a
// StandInForInstalledDatabases; the kernel's own class is back afterwards.

#include <atomic>
#include <string>
#include <thread>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace testsupport {

class InstalledDatabasesStandIn final
    : public chartkernel::ObjectBase<InstalledDatabasesStandIn, chartkernel::IInstalledDatabases> {
public:
    using HRESULT = chartkernel::HRESULT;
    static inline std::atomic<HRESULT> answer{chartkernel::E_FAIL};
    static inline std::atomic<bool> release{true};
    static inline std::atomic<int> exports{0};

    HRESULT Refresh() override { return chartkernel::S_OK; }
    HRESULT GetChartArea(std::string*) override { return chartkernel::E_NOTIMPL; }
    HRESULT Find(const std::string&, int32_t*) override { return chartkernel::KERNEL_E_NOTFOUND; }
    HRESULT Create(const std::string&) override { return chartkernel::E_NOTIMPL; }
    HRESULT GetCount(int32_t* count) override { return *count = 0, chartkernel::S_OK; }
    HRESULT GetName(int32_t, std::string*) override { return chartkernel::E_INVALIDARG; }
    HRESULT GetPartCount(int32_t, int32_t*) override { return chartkernel::E_INVALIDARG; }
    HRESULT GetDefaultIndex(int32_t* index) override { return *index = -1, chartkernel::S_FALSE; }
    HRESULT ExportStatus(const std::u16string&, const std::atomic<bool>* stop) override {
        ++exports;
        while (!release && !(stop && *stop)) std::this_thread::yield();
        return answer;
    }
    HRESULT Remove(int32_t) override { return chartkernel::E_INVALIDARG; }
    HRESULT GetFolder(int32_t, std::string*) override { return chartkernel::E_INVALIDARG; }

    static HRESULT Make(chartkernel::IUnknown** out) {
        chartkernel::ComPtr<InstalledDatabasesStandIn> object(new InstalledDatabasesStandIn());
        return object->QueryInterface(chartkernel::IUnknown::kIID, reinterpret_cast<void**>(out));
    }
    static HRESULT Missing(chartkernel::IUnknown**) { return chartkernel::REGDB_E_CLASSNOTREG; }
};

// The stand-in (or `factory`) in the kernel's place while it lives.
class StandInForInstalledDatabases {
public:
    explicit StandInForInstalledDatabases(chartkernel::KernelClassFactory factory = &InstalledDatabasesStandIn::Make)
        : own_(chartkernel::RegisteredKernelClass(chartkernel::CLSID_InstalledDatabases)) {
        InstalledDatabasesStandIn::answer = chartkernel::E_FAIL;
        InstalledDatabasesStandIn::release = true;
        InstalledDatabasesStandIn::exports = 0;
        chartkernel::RegisterKernelClass(chartkernel::CLSID_InstalledDatabases, factory);
    }
    ~StandInForInstalledDatabases() { chartkernel::RegisterKernelClass(chartkernel::CLSID_InstalledDatabases, own_); }
    StandInForInstalledDatabases(const StandInForInstalledDatabases&) = delete;
    StandInForInstalledDatabases& operator=(const StandInForInstalledDatabases&) = delete;

private:
    chartkernel::KernelClassFactory own_;
};

}  // namespace testsupport
