#pragma once

// A chart view set up the way the chart manager attaches one: presentation
// library, the database, both presentations, palette, drawing thread and the
// initial values, all inside one update (ending it asks for the first pass).
// Shared by the view tests and the view benchmarks.

#include <string>

#include "chart/view/map_view.h"
#include "platform/chartkernel/chart_kernel.h"

namespace testsupport {

// Empty on success, else the step that failed.
inline std::string AttachDemoView(chart::view::MapView& view, chartkernel::IGeoDatabase* db,
                                  const chart::manager::TMapViewInitialValues& values, int scheme = 0) {
    using namespace chartkernel;
    ComPtr<IPresentationLibrary> library;
    if (CreatePresentationLibrary(library.Put()) != S_OK) return "no presentation library";
    view.BeginUpdate();
    std::string failed;
    auto step = [&](bool ok, const char* what) {
        if (!ok && failed.empty()) failed = what;
        return ok;
    };
    step(view.SetKernelObject(chart::manager::viewobject::kPresentationLibrary, library.Get()) == S_OK, "library refused");
    if (db) {
        chart::view::TMapViewDatabase record;
        record.name = "Demo";
        record.database = ComPtr<IUnknown>(db);
        record.hasEnc = true;
        step(view.AddDatabase(record) == S_OK, "database refused");
    }
    ComPtr<IUnknown> presentation, second;
    step(library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, presentation.Put()) == S_OK &&
             library->CreatePresentation(kDefaultPresentationTopic, "S52", 0, 0, second.Put()) == S_OK,
         "no presentation");
    step(view.SetKernelObject(chart::manager::viewobject::kMainPresentation, presentation.Get()) == S_OK &&
             view.SetKernelObject(chart::manager::viewobject::kSecondPresentation, second.Get()) == S_OK,
         "presentation refused");
    ComPtr<IPaletteService> service;
    PaletteHandle palette;
    step(library.As(&service) == S_OK && service->MakePalette(&palette, scheme, 0, 0, 0, 0) == S_OK, "no palette");
    step(view.SetPalette(palette, scheme) == S_OK, "palette refused");
    step(view.SetOption(chart::manager::viewoption::kBackgroundDraw, 1) == S_OK, "no drawing thread");
    view.ApplyInitialValues(&values);
    view.SetAttached(true);
    view.EndUpdate(false);
    return failed;
}

}  // namespace testsupport
