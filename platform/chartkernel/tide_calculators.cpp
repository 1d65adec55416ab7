#include "platform/chartkernel/tide_calculators.h"

#include <cmath>

namespace chartkernel {

namespace {

constexpr const char* kNotBuilt = "tide and stream prediction from harmonic constants is not available yet";

// One object answers both calculators; the date and station are kept so that
// callers can be written against the final behaviour.
class TideCalculator final : public ObjectBase<TideCalculator, ICMCLTidalHLW, ICMCLStreamCalculator> {
public:
    HRESULT SetDateTime(int32_t year, int32_t month, int32_t day, double hours) override {
        if (year < 1700 || year > 2300 || month < 1 || month > 12 || day < 1 || day > 31 || !(hours >= 0.0) ||
            hours >= 24.0)
            return E_INVALIDARG;
        year_ = year;
        month_ = month;
        day_ = day;
        hours_ = hours;
        return S_OK;
    }
    HRESULT SetHeightMode(int32_t mode) override {
        heightMode_ = mode;
        return S_OK;
    }
    HRESULT SetHighLowMode(int32_t mode) override {
        highLowMode_ = mode;
        return S_OK;
    }
    HRESULT SetStation(IGeoObject* station) override {
        if (!station) return E_POINTER;
        station_ = ComPtr<IGeoObject>(station);
        return S_OK;
    }
    HRESULT GetResult(double* height) override {
        if (!height) return E_POINTER;
        if (!station_ || year_ == 0) return E_UNEXPECTED;
        return E_NOTIMPL;
    }
    HRESULT GetStream(double* direction, double* rate) override {
        if (!direction || !rate) return E_POINTER;
        if (!station_ || year_ == 0) return E_UNEXPECTED;
        return E_NOTIMPL;
    }
    std::string LastError() override { return kNotBuilt; }

private:
    int32_t year_ = 0, month_ = 0, day_ = 0;
    double hours_ = 0.0;
    int32_t heightMode_ = 0, highLowMode_ = 0;
    ComPtr<IGeoObject> station_;
};

}  // namespace

HRESULT CreateTideCalculator(IUnknown** out) {
    auto o = TideCalculator::Create();
    return o->QueryInterface(IUnknown::kIID, reinterpret_cast<void**>(out));
}

}  // namespace chartkernel
