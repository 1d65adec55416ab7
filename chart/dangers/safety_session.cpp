#include "chart/dangers/safety_session.h"

#include <exception>

#include "platform/chartkernel/kernel_factory.h"

namespace chart::dangers {

using chartkernel::ComPtr;
using chartkernel::HRESULT;

chartkernel::HRESULT MakeSafetyKernelObjects(SafetyKernelObjects* out) {
    if (!out) return chartkernel::E_POINTER;
    *out = SafetyKernelObjects();
    HRESULT hr = chartkernel::CreateInstance(chartkernel::CLSID_SafetyNavigation, &out->navigation);
    if (hr < 0) return hr;
    hr = chartkernel::CreateInstance(chartkernel::CLSID_SafetyContour, &out->contour);
    if (hr < 0) return hr;
    return out->contour.As(&out->filter);
}

void ApplySafetyParameters(const SafetyKernelObjects& objects, const SafetyQueryValues& values,
                           ComPtr<chartkernel::ISafetyNavigationFilter3>* judge, SafetyFailures* failures) {
    try {
        if (objects.navigation->SetQueryFilter(objects.filter.Get()) < 0) failures->Add("set query filter");
        ComPtr<chartkernel::ISafetyNavigationFilter3> kept;
        ComPtr<chartkernel::IGeoProperties> properties;
        ComPtr<chartkernel::ISafetyContourCM93v3> contour;
        if (objects.filter.As(&kept) >= 0 && objects.navigation.As(&properties) >= 0 &&
            objects.filter.As(&contour) >= 0) {
            contour->SetProperty(chartkernel::contourprop::kEnabled, chartkernel::Variant::I4(1));
            properties->SetProperty(chartkernel::navprop::kFilter, chartkernel::Variant::Unknown(kept.Get()));
        }
        if (judge) *judge = kept;
        if (objects.contour->SetSafetyContour(values.contour) < 0) failures->Add("set safety contour");
        if (objects.contour->SetShipHeight(values.shipHeight) < 0) failures->Add("set ship height");
        struct {
            int32_t id;
            const chartkernel::Variant* value;
        } props[] = {
            {chartkernel::contourprop::kSafetyDepth, &values.safetyDepth},
            {chartkernel::contourprop::kReserved6, nullptr},
            {chartkernel::contourprop::kShallowContour, &values.firstDate},
            {chartkernel::contourprop::kDeepContour, &values.lastDate},
            {chartkernel::contourprop::kDisplayMode, &values.displayMode},
        };
        for (const auto& p : props) {
            chartkernel::Variant v = p.value ? *p.value : chartkernel::Variant::I4(0);
            if (v.IsEmpty()) continue;  // not held by the view: the kernel keeps its own
            if (objects.contour->SetProperty(p.id, v) < 0) failures->Add("contour property " + std::to_string(p.id));
        }
    } catch (const std::exception&) { failures->Add("kernel parameters"); }
}

bool ReadDangerProperty(DangerCheckHost& host, int32_t id, chartkernel::Variant* out, SafetyFailures* failures) {
    out->Clear();
    HRESULT hr = chartkernel::E_FAIL;
    try {
        hr = host.GetKernelProperty(id, out);
    } catch (const std::exception&) { hr = chartkernel::E_UNEXPECTED; }
    if (hr < 0) {
        failures->Add("display property " + std::to_string(id));
        out->Clear();
        return false;
    }
    return !out->IsEmpty();
}

}  // namespace chart::dangers
