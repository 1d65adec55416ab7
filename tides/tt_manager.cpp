// The tide manager's link to the server: start, station caches, request
// operations, switches and the lock shared with the chart data worker.

#include "tides/tt_manager.h"

#include <cmath>

#include "platform/win/ole_date.h"
#include "tides/tt_map_data_worker.h"

namespace tides {

using namespace TotalTideXML;

namespace {

int32_t KindOf(bool tide, bool stream) {
    return tide && stream ? tide::kAllStations : tide ? tide::kTideStations : tide::kStreamStations;
}

}  // namespace

double TTServerDate(TDateTime t) {
    win::SystemTime st;
    double out = t;
    if (win::VariantTimeToSystemTime(t, &st) && win::SystemTimeToVariantTime(st, &out)) return out;
    return t;
}

bool TTFetchPredictions(tide::TotalTideServer& server, const std::string& request, std::string* reply, TDateTime start,
                        TDateTime end, int interval) {
    if (end < start || interval <= 0) return false;
    double from = TTServerDate(start), to = TTServerDate(end);
    if (from == to) to = from + interval / 1440.0;
    std::string out;
    if (server.Predictions(request, from, to, interval, &out) < 0) return false;
    *reply = std::move(out);
    return true;
}

TTServerFactory DefaultTideServerFactory() {
    return [] {
        std::string error;
        return tide::CreateTotalTideServer(&error);
    };
}

TTManager::TTManager(TTServerFactory factory) : factory_(std::move(factory)) {}

TTManager::~TTManager() { StopWorker(); }

void TTManager::StopWorker() {
    // The worker uses the lock and the main window link: it goes first.
    if (worker_) worker_->Stop();
    worker_.reset();
}

std::string TTManager::lastError() const {
    std::lock_guard<std::mutex> lock(lock_);
    return lastError_;
}

void TTManager::SetLastError(std::string text) {
    std::lock_guard<std::mutex> lock(lock_);
    lastError_ = std::move(text);
}

const TTStation* TTManager::FindStation(const std::string& number) const {
    if (auto it = tideStations_.find(number); it != tideStations_.end()) return &it->second;
    if (auto it = streamStations_.find(number); it != streamStations_.end()) return &it->second;
    return nullptr;
}

void TTManager::Start(TTMainWindowLink* mainWindow) {
    started_ = true;
    mainWindow_ = mainWindow;
    try {
        server_ = factory_ ? factory_() : nullptr;
        if (!server_) return;
        available_ = true;
        std::string text;
        std::string* texts[] = {&appDetails_.text1, &appDetails_.text2, &appDetails_.text3, &appDetails_.text4};
        for (int i = 0; i < 4; ++i)
            if (server_->AppText(i, &text) >= 0) *texts[i] = text;
        double date = 0;
        if (server_->AppDate(&date) >= 0 && date != 0.0) appDetails_.date = std::floor(date);
        if (server_->Prepare(0) < 0) return;
        astro_.Init();
        std::string list;
        if (!RequestStationsInArea(&list, 90.0, -90.0, 180.0, -180.0, true, false)) return;
        if (!FillStationCache(list, &tideStations_)) return;
        if (!RequestStationsInArea(&list, 90.0, -90.0, 180.0, -180.0, false, true)) return;
        if (!FillStationCache(list, &streamStations_)) return;
        // A server with almost no tide stations is not worth a tide window.
        if (tideStations_.size() <= 2) available_ = false;
        worker_ = std::make_unique<TTMapDataWorker>(*this, factory_);
        worker_->Start();
    } catch (const std::exception& e) { SetLastError(std::string("TTManager::Start: ") + e.what()); }
}

bool TTManager::FillStationCache(const std::string& list, TTStationMap* cache) {
    std::string reply;
    if (!RequestStationDetails(list, &reply)) return false;
    std::unique_ptr<TideDetailsType> doc =
        ReadReply(reply, &TotalTideXMLAcceptor_::AcceptStations, "TTManager::FillStationCache");
    if (!doc) return false;
    cache->clear();
    if (doc->GetStationCount() < 1) {
        SetLastError("TTManager::FillStationCache: No stations in XML");
        return false;
    }
    for (int i = 0; i < doc->GetStationCount(); ++i) {
        const TideStationType* e = doc->GetStation(i);
        if (!e) continue;
        TTStation station;
        if (!station.Init(e)) continue;
        cache->emplace(station.stationNumber.c_str(), station);  // the first of a number stays
    }
    return true;
}

void TTManager::SetMapDataEnabled(bool on) {
    if (on != mapDataEnabled_) {
        mapTide.clear();
        mapStream.clear();
        lastNorth_ = lastSouth_ = lastEast_ = lastWest_ = 0;
        lastScale_ = 0;
    }
    mapDataEnabled_ = on;
}

bool TTManager::RequestStationSearch(std::string* reply, const std::string& text, bool tide, bool stream) {
    if (!Ready() || (!tide && !stream)) return false;
    std::string out;
    if (server_->SearchStations(text, KindOf(tide, stream), 0, &out) < 0) return false;
    *reply = std::move(out);
    return true;
}

bool TTManager::RequestStationsInArea(std::string* reply, double north, double south, double east, double west,
                                      bool tide, bool stream) {
    if (!Ready() || (!tide && !stream)) return false;
    std::string out;
    if (server_->StationsInArea(north, south, east, west, KindOf(tide, stream), 0, &out) < 0) return false;
    *reply = std::move(out);
    return true;
}

bool TTManager::RequestStationDetails(const std::string& request, std::string* reply) {
    if (!Ready()) return false;
    std::string out;
    if (server_->StationDetails(request, &out) < 0) return false;
    *reply = std::move(out);
    return true;
}

bool TTManager::RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                                   int interval) {
    return Ready() && TTFetchPredictions(*server_, request, reply, start, end, interval);
}

}  // namespace tides
