#include "platform/routegen/demo_answers.h"

#include <memory>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "platform/routegen/forecast.h"
#include "platform/routegen/routing_service.h"
#include "platform/win/text_files.h"
#include "shell/route_types.h"
#include "weatherrouting/request_composer.h"
#include "weatherrouting/routing_time.h"

namespace routegen {

namespace {

struct Voyage {
    const char* name;
    std::vector<std::pair<double, double>> points;  // latitude, longitude
    const char* evaluateId;
    const char* arrivalId;
};

std::unique_ptr<shell::R_typ> RouteOf(const Voyage& v) {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 1;
    r->defaultSpeed = 145;
    r->count = static_cast<int>(v.points.size());
    for (size_t i = 0; i < v.points.size(); ++i) {
        shell::WP_typ& w = r->wp[i];
        w.lat = deg2nrm(v.points[i].first);
        w.lon = deg2nrm(v.points[i].second);
        if (i + 1 < v.points.size()) {
            const GeoPoint a{w.lon, w.lat};
            const GeoPoint b{deg2nrm(v.points[i + 1].second), deg2nrm(v.points[i + 1].first)};
            double distance = 0, course = 0;
            RL_InvPosComputation(a, b, &distance, &course);
            w.legDistance = static_cast<float>(distance);
            w.legCourse = static_cast<float>(rad2deg(course));
        }
    }
    return r;
}

}  // namespace

bool WriteDemoAnswers(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const double departure = SWRouting::EncodeDateTime(2026, 12, 14, 6, 0, 0);
    const auto forecast = MakeDepressionForecast(departure, 10);
    const Voyage voyages[] = {
        {"Case2 South Africa-Australia", {{-34.2, 18.2}, {-38.0, 40.0}, {-37.0, 80.0}, {-32.2, 115.5}},
         "3cfedd98-a87c-4f29-92a7-7a63a2001e0b", "b2116a3d-78fe-4504-bab2-b4559896723d"},
        {"Case1 EU-US", {{49.8, -5.8}, {46.0, -30.0}, {40.3, -73.5}}, "f41ec8c2-b982-4577-a872-1a89989773c0",
         "c12d6916-654f-44b1-8f4c-05dc0884132f"},
        {"Europa - USA 4", {{51.0, 1.5}, {49.8, -5.8}, {41.0, -50.0}, {40.3, -73.5}}, nullptr,
         "21baef6b-4f2f-471a-b238-5a9a7794bffa"},
    };
    bool ok = true;
    for (const Voyage& v : voyages) {
        const auto route = RouteOf(v);
        for (int goal : {0, 1}) {
            const char* id = goal == 0 ? v.evaluateId : v.arrivalId;
            if (!id) continue;
            SWRouting::RequestInputs in;
            in.page.optimizeFor = goal;
            in.routeName = v.name;
            in.departure = departure;
            in.targetArrival = departure + 12;
            std::string error;
            auto request = SWRouting::ComposeRequest(route.get(), in, id, &error);
            if (!request) return false;
            const Answer answer = AnswerRequest(SWRouting::RequestText(*request), id, *forecast);
            ok = ok && answer.completed &&
                 WriteWhole(folder / (std::string(id) + ".prc"), win::Utf16FileBytes(answer.requestCopy)) &&
                 WriteWhole(folder / (std::string(id) + ".rsp"), answer.response);
        }
    }
    return ok;
}

}  // namespace routegen
