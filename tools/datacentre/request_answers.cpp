#include "tools/datacentre/request_answers.h"

#include <cmath>
#include <cstdio>

#include "platform/win/text_files.h"
#include "platform/win/ole_date.h"
#include "tools/datacentre/demo_subscription.h"
#include "tools/gribgen/depression.h"
#include "weather/download/weather_requests.h"

namespace datacentre {

namespace {

using weatherdl::WeatherRequest;
using weatherdl::WeatherRequestProduct;
using weatherdl::WeatherSubRequest;

constexpr int kStateWaiting = 1;
constexpr int kStateArriving = 2;
constexpr int kStateDone = 3;

int StateAt(int percentage) {
    return percentage <= 0 ? kStateWaiting : (percentage < 100 ? kStateArriving : kStateDone);
}

bool ReadData(const std::string& text, RequestKind kind, WeatherRequest* r) {
    std::string copy = text;
    return kind == RequestKind::Data42 ? r->ParseXml42(&copy) : r->ParseXml45(&copy);
}

bool ReadSubscription(const std::string& text, RequestKind kind, WeatherSubRequest* r) {
    std::string copy = text;
    return kind == RequestKind::Subscription42 ? r->ParseXml42(&copy) : r->ParseXml45(&copy);
}

std::string NameTime(double dateTime) {
    win::SystemTime t;
    if (!win::DecodeDateTime(dateTime, &t)) return "1899-12-30_00-00-00";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

std::string CycloneFile(const DemoProduct& product, const WeatherRequestProduct& p, const std::string& start) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cyclones model=\"" + std::string(product.name) +
                       "\" start=\"" + start + "\">\n  <Cyclone name=\"Demo low\">\n";
    const int step = p.timeStep > 0 ? p.timeStep : 6;
    for (int hour = 0; hour <= p.period * 24; hour += step) {
        const gribgen::DepressionState s = gribgen::DepressionAt(hour);
        char line[160];
        std::snprintf(line, sizeof line, "    <Position hour=\"%d\" lat=\"%.3f\" lon=\"%.3f\" pressure=\"%.1f\"/>\n",
                      hour, s.latitude, s.longitude, s.centralPressure);
        text += line;
    }
    return text + "  </Cyclone>\n</Cyclones>\n";
}

// The forecast of one product: false with a reason when it cannot be made.
bool ProductFiles(const WeatherRequestProduct& p, double sendTime, const std::string& gribName,
                  const std::string& cycloneName, std::vector<weatherservice::ReplyFile>* files, std::string* reason) {
    const DemoProduct* product = FindProduct(p.productId);
    if (!product) {
        *reason = "Product " + std::to_string(p.productId) + " is not in the subscription.";
        return false;
    }
    gribgen::ForecastPlan plan;
    plan.north = p.north;
    plan.south = p.south;
    plan.west = p.west;
    plan.east = p.east;
    plan.resolution = product->resolution;
    plan.periodHours = p.period * 24;
    plan.stepHours = p.timeStep;
    win::SystemTime t;
    if (win::DecodeDateTime(sendTime, &t)) {
        plan.year = t.year;
        plan.month = t.month;
        plan.day = t.day;
        plan.hour = t.hour;
    }
    bool cyclones = false;
    for (int32_t id : p.objects) {
        const DemoParameter* parameter = FindParameter(id);
        if (!parameter) continue;
        if (id == kCycloneTracks) cyclones = true;
        plan.fields.insert(plan.fields.end(), parameter->fields.begin(), parameter->fields.end());
    }
    if (!plan.fields.empty()) {
        std::string bytes;
        if (!gribgen::WriteForecast(plan, &bytes, reason)) return false;
        files->push_back({gribName, std::move(bytes)});
    }
    if (cyclones) {
        char start[32];
        std::snprintf(start, sizeof start, "%04d-%02d-%02dT%02d:00:00Z", plan.year, plan.month, plan.day, plan.hour);
        files->push_back({cycloneName, CycloneFile(*product, p, start)});
    }
    return true;
}

}  // namespace

bool ClassifyRequest(const std::string& text, RequestKind* kind) {
    const bool requests =
        text.find("<DARA_Requests") != std::string::npos || text.find("<DataCenter_Requests") != std::string::npos;
    if (!requests) {
        if (text.find("<Subscription") == std::string::npos) return false;
        *kind = RequestKind::Subscription42;
        return true;
    }
    const size_t sent = text.find("<SentRequest");
    if (sent == std::string::npos) return false;
    const size_t tagEnd = text.find('>', sent);
    const bool secondDialect = text.substr(sent, tagEnd - sent).find(" Type=") != std::string::npos;
    if (!secondDialect) {
        *kind = RequestKind::Data42;
        return true;
    }
    *kind = text.find("<Product") == std::string::npos ? RequestKind::Subscription45 : RequestKind::Data45;
    return true;
}

bool StatusFile(const std::string& requestText, RequestKind kind, int percentage, int requestNumber, std::string* file,
                std::string* reason) {
    std::string text;
    if (kind == RequestKind::Subscription42 || kind == RequestKind::Subscription45) {
        WeatherSubRequest r;
        if (!ReadSubscription(requestText, kind, &r)) {
            *reason = "The subscription request cannot be read.";
            return false;
        }
        r.state = StateAt(percentage);
        r.percentage = percentage;
        const bool made = kind == RequestKind::Subscription42 ? r.GenerateXml42(&text) : r.GenerateXml45(&text);
        if (!made) return false;
    } else {
        WeatherRequest r;
        if (!ReadData(requestText, kind, &r)) {
            *reason = "The data request cannot be read.";
            return false;
        }
        r.state = StateAt(percentage);
        r.percentage = percentage;
        r.requestId = requestNumber;
        if (percentage >= 100) r.startDate = std::floor(r.sendTime * 24.0) / 24.0;
        const bool made = kind == RequestKind::Data42 ? r.GenerateXml42(&text) : r.GenerateXml45(&text);
        if (!made) return false;
    }
    *file = win::Utf16FileBytes(text);
    return true;
}

bool ReplyPackageFor(const std::string& requestText, RequestKind kind, const std::string& ticket, int requestNumber,
                     weatherservice::ReplyPackage* package, std::string* reason) {
    weatherservice::ReplyPackage out;
    const std::string subscription = win::Utf16FileBytes(SubscriptionDocument(win::NowLocalDateTime()));
    if (kind == RequestKind::Subscription42 || kind == RequestKind::Subscription45) {
        if (!StatusFile(requestText, kind, 100, requestNumber, &out.status, reason)) return false;
        out.files.push_back({"Subscription.xml", subscription});
        out.files.push_back({ticket + ".subscription.xml", subscription});
        *package = std::move(out);
        return true;
    }
    WeatherRequest r;
    if (!ReadData(requestText, kind, &r)) {
        *reason = "The data request cannot be read.";
        return false;
    }
    const bool database = kind == RequestKind::Data45 && r.format == "cm93v3";
    const std::string prefix = NameTime(r.sendTime);
    std::string problems;
    std::string listing = "<Products>\r\n";
    for (const WeatherRequestProduct& p : r.products) {
        const DemoProduct* product = FindProduct(p.productId);
        const std::string name = product ? product->name : std::to_string(p.productId);
        const std::string grib = database ? name + ".grb" : prefix + "_" + name + ".prognosis.grb";
        const std::string cyclones = database ? name + ".cyclones" : prefix + "_" + name + ".cyclones.xml";
        std::string problem;
        if (!ProductFiles(p, r.sendTime, grib, cyclones, &out.files, &problem))
            problems += (problems.empty() ? "" : " ") + problem;
        listing += "<Product id=\"" + std::to_string(p.productId) + "\" name=\"" + name + "\"/>\r\n";
    }
    listing += "</Products>\r\n";
    if (database) {
        out.files.push_back({"Subscription.xml", subscription});
    } else {
        out.files.push_back({ticket + ".products.xml", listing});
        if (kind == RequestKind::Data42) out.files.push_back({"subscription/Subscription.xml", subscription});
    }
    r.state = kStateDone;
    r.percentage = 100;
    r.requestId = requestNumber;
    r.startDate = std::floor(r.sendTime * 24.0) / 24.0;
    r.error = problems;
    std::string text;
    const bool made = kind == RequestKind::Data42 ? r.GenerateXml42(&text) : r.GenerateXml45(&text);
    if (!made) return false;
    out.status = win::Utf16FileBytes(text);
    *package = std::move(out);
    return true;
}

}  // namespace datacentre
