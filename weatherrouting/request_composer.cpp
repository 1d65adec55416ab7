#include "weatherrouting/request_composer.h"

#include <QDate>
#include <QLocale>
#include <QUuid>
#include <cmath>

#include "platform/geodesy/geodesy.h"
#include "platform/win/text_files.h"
#include "weatherrouting/document_values.h"
#include "weatherrouting/request_id.h"
#include "weatherrouting/routing_time.h"

namespace SWRouting {

namespace {

constexpr const char* kProlog = "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n";
constexpr const char* kSchemaInstance = "http://www.w3.org/2001/XMLSchema-instance";

SWRoutingFactory& Factory() { return *g_swRoutingAcceptor.GetFactory(); }

char* Dup(const std::string& text) { return xmlbind::xmlBStrDup(text.c_str()); }

// Reads one typed number; on failure names the field in *error.
bool Number(const std::string& text, const char* label, double* out, std::string* error) {
    const std::optional<double> value = ReadTypedNumber(text);
    if (!value) {
        *error = std::string("The value of \"") + label + "\" is not a number: \"" + text + "\"";
        return false;
    }
    *out = *value;
    return true;
}

bool CopyReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code ec;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

}  // namespace

std::string NewRequestId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower().toStdString(); }

std::string DemoRequestId(const std::string& routeName, int optimizeFor, const std::string& requestId) {
    struct Demo {
        const char* name;
        const char* evaluate;
        const char* arrival;
    };
    static const Demo kDemos[] = {
        {"case2 south africa-australia", "3cfedd98-a87c-4f29-92a7-7a63a2001e0b", "b2116a3d-78fe-4504-bab2-b4559896723d"},
        {"case1 eu-us", "f41ec8c2-b982-4577-a872-1a89989773c0", "c12d6916-654f-44b1-8f4c-05dc0884132f"},
        {"europa - usa 4", nullptr, "21baef6b-4f2f-471a-b238-5a9a7794bffa"},
    };
    const std::string name = LowerText(routeName);
    for (const Demo& d : kDemos) {
        if (name.find(d.name) == std::string::npos) continue;
        const char* fixed = optimizeFor == 0 ? d.evaluate : optimizeFor == 1 ? d.arrival : nullptr;
        return fixed ? fixed : requestId;
    }
    return requestId;
}

std::unique_ptr<Request> ComposeRequest(const shell::R_typ* active, const RequestInputs& in, const std::string& requestId,
                                        std::string* error) {
    const RequestPageValues& p = in.page;
    if (requestId.empty()) {
        *error = "No request id could be made.";
        return nullptr;
    }
    if (!active || active->routeId == 0 || active->count < 2) {
        *error = "The active route must be a stored route of at least two waypoints.";
        return nullptr;
    }
    std::unique_ptr<Request> request(Factory().NewRequest(nullptr));
    request->SetProlog(Dup(kProlog));
    request->SetXmlnsXsi(Dup(kSchemaInstance));
    request->SetRequestID(Dup(requestId));
    const bool optimise = p.optimizeFor >= 1 && p.optimizeFor <= 4;
    request->requestType = optimise ? kOptimizeRoute : kEvaluateRoute;

    BasicLoadingCondition* loading = Factory().NewBasicLoadingCondition(nullptr);
    request->SetBasicLoadingCondition(loading);
    if (!Number(p.displacement, "Displacement (m3)", &loading->Displacement, error) ||
        !Number(p.lcg, "LCG (m)", &loading->Lcg, error) ||
        !Number(p.draught, "Mean draught (m)", &loading->MeanDraught, error) ||
        !Number(p.tpi, "TPI (tonnes / cm3)", &loading->TPI, error) || !Number(p.trim, "Trim (m)", &loading->Trim, error))
        return nullptr;
    if (!p.containers.empty()) {
        if (!Number(p.containers, "Containers in stack", &loading->NoOfContainersInStack, error)) return nullptr;
        loading->HasNoOfContainersInStack = 1;
    }

    if (optimise) {
        OptimizerSettings* settings = Factory().NewOptimizerSettings(nullptr);
        request->SetOptSettings(settings);
        settings->Priority = p.optimizeFor;  // 1..4 are the priorities in list order
        if (p.useMaxWaves) settings->MaxWaveHeightConstraint = p.maxWaves * 0.5;
        settings->MinSpeed = p.speedMin * 0.1;
        settings->MaxSpeed = p.speedMax * 0.1;
        static const int kAccuracy[] = {3, 2, 1};  // Low, Normal, High
        static const int kSpread[] = {3, 2, 1};    // Narrow, Normal, Wide
        settings->Accuracy = kAccuracy[std::clamp(p.accuracy, 0, 2)];
        settings->GeographicSpread = kSpread[std::clamp(p.geoSpread, 0, 2)];
        if (p.optimizeFor == 1 || p.optimizeFor == 4)
            settings->SetTargetArrivalTime(Dup(FormatRoutingTime(in.targetArrival)));
        if (p.optimizeFor == 4) {
            OptimizerExplicitCosts* costs = Factory().NewOptimizerExplicitCosts(nullptr);
            settings->SetCosts(costs);
            double fuel = 0;
            if (!Number(p.dayCosts, "Day cost /24hrs", &costs->DayCost, error) ||
                !Number(p.earlyCosts, "Early arr. cost /24hrs", &costs->EarlyArrivalCost, error) ||
                !Number(p.fuelCosts, "Fuel cost /tonne", &fuel, error) ||
                !Number(p.lateCosts, "Late arr. cost /24hrs", &costs->LateArrivalCost, error))
                return nullptr;
            costs->GasCost = costs->HSDOCost = costs->HSFOCost = costs->LSDOCost = costs->LSFOCost = fuel;
        }
    }

    Route* route = Factory().NewRoute(nullptr);
    request->SetRoute(route);
    route->SetETD(Dup(FormatRoutingTime(in.departure)));
    std::string name = in.routeName;
    if (name.empty())
        name = std::string(optimise ? "Route for optimization " : "Route for evaluation ") +
               QLocale::system().toString(QDate::currentDate(), "d. MMM").toStdString();
    route->SetRouteId(Dup(name));
    route->RouteSpeedSetting = active->defaultSpeed * 0.1;
    const int count = std::min(active->count, shell::kRouteSlots);
    for (int i = 0; i < count; ++i) {
        const shell::WP_typ& wp = active->wp[i];
        if (wp.legMode == 2) continue;
        const bool last = i == count - 1;
        Waypoint* w = Factory().NewWaypoint(nullptr);
        w->Lat = nrm2deg(wp.lat);
        w->Lon = nrm2deg(wp.lon);
        w->LegCourse = wp.legCourse;
        w->LegDistance = wp.legDistance;
        const bool ownSpeed = wp.speed != 0 || last;
        const bool ownTrack = wp.lane != 0 || last;
        w->LegIsSpeedOptimizable = ownSpeed ? kBooleanFalse : kBooleanTrue;
        w->LegIsTrackOptimizable = ownTrack ? kBooleanFalse : kBooleanTrue;
        if (ownSpeed) w->LegSpeedSetting = wp.speed * 0.1;
        w->LegType = wp.legMode == 1 ? kLegGreatCircle : kLegRhumbLine;
        if (wp.delay > 0) w->StoppageDuration = wp.delay / 60.0;
        Nillable_Value* time = Factory().NewNillable_Value(nullptr);
        time->nil = 1;
        w->SetTime(time);
        w->WaypointType = wp.delay > 0 ? kWaypointStop : kWaypointUser;
        route->AddWaypoint(w);
    }
    return request;
}

std::string RequestText(const Request& request) {
    xmlbind::xmlBStringBuffer buffer;
    request.Print(&buffer, nullptr, nullptr, 0);
    return buffer.c_str();
}

SendResult SendRoutingRequest(const shell::R_typ* activeRoute, const RequestInputs& inputs,
                              const std::filesystem::path& exchangeDir, bool demoMode,
                              const std::filesystem::path& demoFolder) {
    SendResult result;
    if (exchangeDir.empty()) {
        result.error = "No exchange directory is set.";
        return result;
    }
    std::string id = NewRequestId();
    if (demoMode) id = DemoRequestId(inputs.routeName, inputs.page.optimizeFor, id);
    std::unique_ptr<Request> request = ComposeRequest(activeRoute, inputs, id, &result.error);
    if (!request) return result;
    if (demoMode) {
        const std::filesystem::path prc = demoFolder / (id + ".prc");
        const std::filesystem::path rsp = demoFolder / (id + ".rsp");
        std::error_code ec;
        if (std::filesystem::exists(prc, ec) && CopyReplacing(prc, exchangeDir / (id + ".prc"))) {
            if (std::filesystem::exists(rsp, ec)) {
                result.ok = CopyReplacing(rsp, exchangeDir / (id + ".rsp"));
                if (!result.ok) result.error = "The prepared answer could not be copied.";
                return result;
            }
        }
    }
    const std::filesystem::path file = exchangeDir / (id + ".req");
    result.ok = win::WriteUtf16File(file, RequestText(*request));
    if (result.ok)
        result.requestFile = file;
    else
        result.error = "The request file could not be written: " + file.string();
    return result;
}

}  // namespace SWRouting
