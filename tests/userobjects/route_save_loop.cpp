// Saves route 77 again and again, each time as a new version of 20
// waypoints with their texts, through the RTZ import that replaces a stored
// route; prints "saved N" after each. The kill test stops it with SIGKILL
// at any moment and looks at what the store holds.

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "shell/route_types.h"
#include "userobjects/object_store.h"
#include "userobjects/rtz_hand_off.h"

namespace {

class VersionedRoute : public userobjects::RtzHandOff {
public:
    int version = 0;
    bool Load(const std::string&, std::string*) override { return true; }
    bool ToRoute(shell::R_typ* route, std::string*) override {
        route->routeId = 77;
        std::snprintf(route->name, sizeof route->name, "Version %d", version);
        route->from = "From v" + std::to_string(version);
        route->to = "To v" + std::to_string(version);
        route->count = 20;
        for (int i = 0; i < route->count; ++i) {
            shell::WP_typ& wp = route->wp[i];
            wp.lat = 36000000 + version * 100 + i * 10000;
            wp.lon = 6000000 + i * 10000;
            wp.name = "v" + std::to_string(version) + " wp" + std::to_string(i + 1);
        }
        return true;
    }
    bool FromRoute(const shell::R_typ&, std::string*) override { return true; }
    bool Save(const std::string&, std::string*) override { return true; }
    void Free() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    userobjects::StoreSettings settings;
    settings.programFolder = argv[1];
    userobjects::StoreHooks hooks;
    hooks.askYesNo = [](const std::string&, const std::string&) { return true; };  // replace the stored route
    hooks.message = [](userobjects::BoxKind, const std::string& caption, const std::string& text) {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    };
    userobjects::TDbObj store(settings, hooks);
    if (!store.OpenDatabase()) return 1;
    VersionedRoute rtz;
    store.rtz = &rtz;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1000000;
    for (int n = 1; n <= rounds; ++n) {
        rtz.version = n;
        auto route = std::make_unique<shell::R_typ>();
        if (!store.ImportRtzFile("route.rtz", route.get())) return 1;
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}
