// Any bytes as an RTZ document, in two forms chosen by the first byte.
//
// Text: read from memory. A document that reads must print, read back to
// the same print, convert into a route (never more waypoints than a route
// takes) and that route back into a document that reads again.
//
// File: written as ".rtz" or ".rtzp" and loaded (encodings, packages,
// validation). A document that loads must save through Tidy and load again;
// saved and loaded once more, it must keep its content and its route.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/files/scratch_file.h"
#include "rtz/rtz_manager.h"
#include "shell/route_types.h"

namespace {

using fuzzfiles::Require;

std::string Printed(const xmlbind::xmlBBase* e) {
    xmlbind::xmlBStringBuffer b;
    e->Print(&b, nullptr, nullptr, 0);
    return b.c_str();
}

RTZ::route* Parse(const std::string& text) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(text.c_str());  // ends at a NUL byte, as a file read does
    return RTZ::RTZAcceptor.AcceptRoot_route(&ctx);
}

rtz::RTZManager& Manager() {
    static rtz::RTZManager manager(fuzzfiles::ScratchFolder());
    return manager;
}

void Text(const uint8_t* data, size_t size) {
    std::unique_ptr<RTZ::route> root(Parse(std::string(reinterpret_cast<const char*>(data), size)));
    if (!root) return;
    const std::string once = Printed(root.get());
    std::unique_ptr<RTZ::route> back(Parse(once));
    Require(back && Printed(back.get()) == once);

    static auto route = std::make_unique<shell::R_typ>();
    rtz::RTZManager& m = Manager();
    RTZ::route* slot = root.release();
    if (m.RTZtoRTYP(route.get(), &slot)) {
        Require(route->count >= 0 && route->count <= rtz::RTZManager::kMaxRouteWaypoints);
        RTZ::route* made = nullptr;
        Require(m.RTYPtoRTZ(route.get(), &made));
        std::unique_ptr<RTZ::route> madeBack(Parse(Printed(made)));
        Require(madeBack != nullptr);
        m.FreeRTZ(&made);
    }
    m.FreeRTZ(&slot);
}

// What a route takes from a document, as text to compare.
std::string RouteText(const shell::R_typ& r) {
    std::string t = std::to_string(r.routeId) + "|" + std::string(r.name, strnlen(r.name, sizeof r.name)) + "|" +
                    std::to_string(r.count) + "|" + std::to_string(r.defaultSpeed) + "|" +
                    std::to_string(r.defaultLane) + "|" + std::to_string(r.defaultTurnRadius) + "|" + r.from + "|" +
                    r.to + "|" + r.owner + "|" + r.tags;
    for (int i = 0; i < r.count && i < shell::kRouteSlots; ++i) {
        const shell::WP_typ& w = r.wp[i];
        for (int v : {w.lat, w.lon, int(w.speed), int(w.lane), int(w.turnRadius), int(w.delay), int(w.legMode)})
            t += "|" + std::to_string(v);
        t += "|" + w.name;
    }
    return t;
}

// The route the document converts into, or "" when it converts into none.
std::string ConvertedRoute(rtz::RTZManager& m, RTZ::route** doc) {
    static auto route = std::make_unique<shell::R_typ>();
    shell::ResetRoute(*route);
    return m.RTZtoRTYP(route.get(), doc) ? RouteText(*route) : std::string();
}

// The printed document without the raw content of its extensions.
std::string WithoutExtensions(std::string text) {
    for (size_t at = 0; (at = text.find("<extensions>", at)) != std::string::npos;) {
        at += 12;
        const size_t end = text.find("</extensions>", at);
        text.erase(at, end == std::string::npos ? std::string::npos : end - at);
    }
    return text;
}

// Saved through Tidy and loaded again, into loaded; false when the save
// refused a document Tidy could not write readably, its one failure allowed.
bool SavedAndLoaded(rtz::RTZManager& m, RTZ::route** doc, const char* name, RTZ::route** loaded) {
    const std::string out = (fuzzfiles::ScratchFolder() / name).string();
    if (!m.SaveRTZ(out, doc)) {
        Require(m.LastError.rfind("RTZManager::SaveRTZ: The tidied document does not read back", 0) == 0);
        return false;
    }
    Require(m.LoadRTZ(out, loaded));
    return true;
}

void File(bool package, const uint8_t* data, size_t size) {
    rtz::RTZManager& m = Manager();
    const std::string in = fuzzfiles::WriteScratch(package ? "in.RTZP" : "in.rtz", data, size).string();
    RTZ::route *doc = nullptr, *once = nullptr, *twice = nullptr;
    // Tidy lays the text out once (a line break written as a reference
    // comes back raw); after that the content stays but for the raw
    // extension markup, which Tidy may mend again, and so does the route.
    if (m.LoadRTZ(in, &doc) && SavedAndLoaded(m, &doc, "once.rtzp", &once)) {
        const std::string first = Printed(once);  // before the save sets its declaration
        Require(SavedAndLoaded(m, &once, "twice.rtz", &twice));
        Require(WithoutExtensions(Printed(twice)) == WithoutExtensions(first));
        Require(ConvertedRoute(m, &twice) == ConvertedRoute(m, &once));
    }
    m.FreeRTZ(&doc);
    m.FreeRTZ(&once);
    m.FreeRTZ(&twice);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    switch (data[0] % 3) {
        case 0: Text(data + 1, size - 1); break;
        case 1: File(false, data + 1, size - 1); break;
        default: File(true, data + 1, size - 1); break;
    }
    return 0;
}
