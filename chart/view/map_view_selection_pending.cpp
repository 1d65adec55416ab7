// Object selection and centring on a data set as the chart manager asks for
// them. The view's object search is not built yet: both answer "nothing
// done" so that the manager's per-view loops stay harmless.

#include "chart/view/map_view.h"

chartkernel::HRESULT MapView::SelectObject(const char16_t*, int32_t, void*, int32_t) { return chartkernel::E_NOTIMPL; }

int32_t MapView::ShowObjectInDatabase(const std::string&, const std::string&) { return 0; }
