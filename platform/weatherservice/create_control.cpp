#include "platform/chartsdk/chart_versions.h"
#include "platform/weatherservice/data_centre_control.h"

namespace weatherservice {

// The control comes with the chart kernel: its generation is the kernel's.
HRESULT CreateDCAMControl(std::shared_ptr<IDCAMControl>* control) {
    if (!control) return E_POINTER;
    *control = std::make_shared<DataCentreControl>(ChartKernelVersion >= 405);
    return S_OK;
}

}  // namespace weatherservice
