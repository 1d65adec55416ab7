// The chart tide and stream data: the stations in the main view, shown at
// its scale, as marker records; their predictions fetched by the worker
// and applied on the main thread.

#include <memory>

#include "tides/tt_manager.h"
#include "tides/tt_map_data_worker.h"

namespace tides {

using namespace TotalTideXML;

bool TTManager::UpdateMapData(const GeoRect& view, int scale, TDateTime time) {
    bool handedOver = false;
    return UpdateMapData(nrm2deg(view.north), nrm2deg(view.south), nrm2deg(view.east), nrm2deg(view.west), time, scale,
                         &handedOver);
}

// Keeps the listed stations that are cached and shown at the scale as new
// marker records; the list becomes the request for their predictions.
bool TTManager::RebuildList(std::string* list, const TTStationMap& cache, bool tide, int scale) {
    std::unique_ptr<TideStationsType> doc =
        ReadReply(*list, &TotalTideXMLAcceptor_::AcceptTideStations, "TTManager::UpdateMapData");
    if (!doc) return false;
    if (doc->GetStationNumberCount() == 0) {
        list->clear();  // no station: nothing to fetch
        return true;
    }
    TotalTideXMLFactory* f = TotalTideXMLAcceptor.GetFactory();
    std::unique_ptr<TideStationsType> request(f->NewTideStationsType(&TotalTideXMLAcceptor));
    if (!request) {
        SetLastError("TTManager::UpdateMapData: Error creating new TideStationsType");
        return false;
    }
    for (int i = 0; i < doc->GetStationNumberCount(); ++i) {
        const StationNumber* n = doc->GetStationNumber(i);
        if (!n || !n->value) continue;
        auto it = cache.find(n->value);
        if (it == cache.end() || it->second.minimumDisplayScale < scale) continue;
        const TTStation& station = it->second;
        bool inserted = tide ? mapTide.emplace(station.stationNumber.c_str(), TTMapTideData(&station)).second
                             : mapStream.emplace(station.stationNumber.c_str(), TTMapStreamData(&station)).second;
        if (!inserted) continue;
        StationNumber* number = f->NewStationNumber(&TotalTideXMLAcceptor);
        number->SetValue(xmlbind::xmlBStrDup(station.stationNumber.c_str()));
        request->AddStationNumber(number);
    }
    if (request->GetStationNumberCount() > 0) {
        xmlbind::xmlBStringBuffer buffer;
        request->Print(&buffer, nullptr, nullptr, 0);
        *list = buffer.c_str();
    } else {
        list->clear();
    }
    return true;
}

bool TTManager::UpdateMapData(double north, double south, double east, double west, TDateTime time, int scale,
                              bool* handedOver) {
    *handedOver = false;
    if (!TotalTideXMLAcceptor.GetFactory()) {
        SetLastError("TTManager::UpdateMapData: Error getting XML factory");
        return false;
    }
    timeBase_.mapTime = time;
    std::string tideList, streamList;
    if (!RequestStationsInArea(&tideList, north, south, east, west, true, false) ||
        !RequestStationsInArea(&streamList, north, south, east, west, false, true))
        return false;
    const bool sameView = north == lastNorth_ && south == lastSouth_ && east == lastEast_ && west == lastWest_ &&
                          scale == lastScale_ && (!tideList.empty() || !streamList.empty());
    if (!sameView) {
        lastNorth_ = north;
        lastSouth_ = south;
        lastEast_ = east;
        lastWest_ = west;
        lastScale_ = scale;
        mapTide.clear();
        mapStream.clear();
        if (tideList.empty() && streamList.empty()) return true;
        RebuildList(&tideList, tideStations_, true, scale);
        RebuildList(&streamList, streamStations_, false, scale);
    }
    if (mapTide.empty() && mapStream.empty()) return true;
    {
        std::lock_guard<std::mutex> lock(lock_);
        tideRequest_.swap(tideList);
        streamRequest_.swap(streamList);
        pendingTime_ = time;
        fetchFailed_ = false;
    }
    *handedOver = true;
    if (worker_) worker_->Wake();
    return true;
}

bool TTManager::UpdateMapData() {
    TTFetchedPredictions tideFetched, streamFetched;
    bool failed = false;
    {
        std::lock_guard<std::mutex> lock(lock_);
        std::swap(tideFetched, tideResult_);
        std::swap(streamFetched, streamResult_);
        failed = fetchFailed_;
    }
    if (failed) {
        mapTide.clear();
        mapStream.clear();
        lastNorth_ = lastSouth_ = lastEast_ = lastWest_ = 0;
        lastScale_ = 0;
        return false;
    }
    auto apply = [this](const TTFetchedPredictions& fetched, auto& records) {
        if (records.empty()) return;
        if (fetched.unreadable) {
            SetLastError("TTManager::UpdateMapData: XML parser failed to accept prediction data, Reason: " +
                         fetched.reason);
            return;
        }
        if (!fetched.document) return;
        const TidePredictionsType* doc = fetched.document.get();
        for (int i = 0; i < doc->GetStationCount(); ++i) {
            const TidePredictionType* e = doc->GetStation(i);
            if (!e || !e->StationNumber) continue;
            auto it = records.find(e->StationNumber);
            if (it != records.end()) it->second.Init(e, true, true, true);
        }
    };
    apply(tideFetched, mapTide);
    apply(streamFetched, mapStream);
    return true;
}

TTFetchedPredictions ReadFetchedPredictions(const std::string& reply) {
    TTFetchedPredictions fetched;
    if (reply.empty()) return fetched;
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(reply.c_str());
    fetched.document.reset(TotalTideXMLAcceptor.AcceptPredictions(&ctx));
    if (!fetched.document) {
        fetched.unreadable = true;
        fetched.reason = ctx.ErrorMessage();
    }
    return fetched;
}

}  // namespace tides
