#pragma once

// The main chart view in the main window: the chart database "Demo" of the
// program folder's chart area (filled on first start from the bundled demo
// exchange set), drawn in the background at the start position until the
// chart-side start-up takes the view over.

#include <filesystem>
#include <memory>
#include <string>

class MapView;
class MapViewWidget;

// The demo exchange set made with the build ($PELVO3_DEMO_ENC_ROOT overrides).
std::filesystem::path BundledDemoEncRoot();

class ChartDisplay {
public:
    ChartDisplay();
    ~ChartDisplay();

    // Shows the main view in `widget`. False, with the reason, when no chart
    // could be opened; the widget then stays empty.
    bool Start(const std::filesystem::path& programFolder, const std::filesystem::path& demoEncRoot,
               MapViewWidget& widget, std::string* why);
    // Stops the drawing thread; safe to call twice.
    void Stop();

    MapView* View() const { return view_.get(); }

private:
    struct Kernel;
    std::unique_ptr<Kernel> kernel_;
    std::unique_ptr<MapView> view_;
};
