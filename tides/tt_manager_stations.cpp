// The tide manager's answers to the tide windows and the main window: the
// details and predictions of one station, the search, the nearest station
// and the days to full moon.

#include <cmath>
#include <memory>

#include "tides/tt_manager.h"

namespace tides {

using namespace TotalTideXML;

std::string TTManager::MakeStationRequest(const std::string& number) {
    return "<TideStations><StationNumber>" + number + "</StationNumber></TideStations>";
}

bool TTManager::GetStation(const std::string& number, bool* tide, TTStationTide* tideDetails,
                           TTStationStream* streamDetails, TDateTime time) {
    if (number.empty()) {
        SetLastError("TTManager::GetStation: Failed due to empty station number");
        return false;
    }
    const TTStation* cached = FindStation(number);
    if (!cached) {
        SetLastError("TTManager::GetStation: No match found for station number '" + number + "'");
        return false;
    }
    TTStation copy = *cached;
    if (copy.type == 0) {
        SetLastError("TTManager::GetStation: Invalid station found for station number '" + number + "'");
        return false;
    }
    if (time != 0 && server_) {
        if (server_->SetDetailsTime(TTServerDate(time)) < 0) {
            SetLastError("TTManager::GetStation: Failed to set totaltide prediction time");
            return false;
        }
    }
    std::string reply;
    if (!RequestStationDetails(MakeStationRequest(copy.stationNumber), &reply)) return false;
    std::unique_ptr<TideDetailsType> doc =
        ReadReply(reply, &TotalTideXMLAcceptor_::AcceptStations, "TTManager::GetStation");
    if (!doc) return false;
    if (doc->GetStationCount() < 1) {
        SetLastError("TTManager::GetStation: No stations in XML");
        return false;
    }
    if (copy.IsTide()) {
        *tide = true;
        if (!tideDetails->Init(doc->GetStation(0))) {
            SetLastError("TTManager::GetStation: Failed to initialize tide station data from XML data");
            return false;
        }
    } else {
        *tide = false;
        if (!streamDetails->Init(doc->GetStation(0))) {
            SetLastError("TTManager::GetStation: Failed to initialize stream station data from XML data");
            return false;
        }
    }
    return true;
}

bool TTManager::GetPrediction(const std::string& number, TDateTime start, TDateTime end, int interval, bool* tide,
                              TTPredictionTide* tidePrediction, TTPredictionStream* streamPrediction) {
    if (number.empty()) {
        SetLastError("TTManager::GetPrediction: Failed due to empty station number");
        return false;
    }
    const TTStation* record = nullptr;
    if (auto it = tideStations_.find(number); it != tideStations_.end()) {
        record = &it->second;
        tidePrediction->owner = record;
    } else if (auto st = streamStations_.find(number); st != streamStations_.end()) {
        record = &st->second;
        streamPrediction->owner = record;
    } else {
        SetLastError("TTManager::GetPrediction: No match found for station number '" + number + "'");
        return false;
    }
    if (record->type == 0) {
        SetLastError("TTManager::GetPrediction: Invalid station found for station number '" + number + "'");
        return false;
    }
    const std::string request = MakeStationRequest(record->stationNumber);
    // Whole hours; up to 75 seconds before an hour counts as that hour.
    const TDateTime startH = std::floor(start * 24.0 + 1.0 / 48.0) / 24.0;
    const TDateTime endH = std::floor(end * 24.0 + 1.0 / 48.0) / 24.0;
    const TDateTime dayStart = FromDisplayTime(std::floor(ToDisplayTime(startH, record)), record);

    auto fetch = [&](TDateTime from, TDateTime to, int step, bool series, bool clear) {
        std::string reply;
        if (!RequestPredictions(request, &reply, from, to, step)) {
            SetLastError("TTManager::GetPrediction: Failed to get TotalTide prediction for station '" + number + "'");
            return false;
        }
        std::unique_ptr<TidePredictionsType> doc =
            ReadReply(reply, &TotalTideXMLAcceptor_::AcceptPredictions, "TTManager::GetPrediction");
        if (!doc) return false;
        if (doc->GetStationCount() <= 0) {
            SetLastError("TTManager::GetPrediction: No stations in XML");
            return false;
        }
        if (record->IsTide()) {
            *tide = true;
            if (!tidePrediction->Init(doc->GetStation(0), series, true, clear)) {
                SetLastError("TTManager::GetPrediction: Failed to initialize tide station data from XML data");
                return false;
            }
        } else {
            *tide = false;
            if (!streamPrediction->Init(doc->GetStation(0), series, true, clear)) {
                SetLastError("TTManager::GetPrediction: Failed to initialize stream station data from XML data");
                return false;
            }
        }
        return true;
    };
    // The events from the start of the first day, then the period itself.
    if (dayStart < startH && !fetch(dayStart, startH, 1440, false, true)) return false;
    return fetch(startH, endH, interval, true, false);
}

std::string TTManager::GetFirstStationSearch(const std::string& text) {
    std::string reply;
    if (!RequestStationSearch(&reply, text, true, true)) return {};
    std::unique_ptr<TideStationsType> doc =
        ReadReply(reply, &TotalTideXMLAcceptor_::AcceptTideStations, "TTManager::GetFirstStationSearch");
    if (!doc) return {};
    if (doc->GetStationNumberCount() < 1 || !doc->GetStationNumber(0) || !doc->GetStationNumber(0)->value) return {};
    return doc->GetStationNumber(0)->value;
}

bool TTManager::GetNearestStation(const GeoPoint& point, bool tide, bool stream, std::string* number) const {
    if (!tide && !stream) return false;
    double best = 99999999.0;
    std::string bestNumber;
    auto scan = [&](const TTStationMap& cache) {
        for (const auto& [key, station] : cache) {
            double distance = 0;
            InvPosComputation(point, station.chartPosition, &distance, nullptr, 0);
            if (distance <= best) {
                best = distance;
                bestNumber = station.stationNumber;
            }
        }
    };
    if (tide) scan(tideStations_);
    if (stream) scan(streamStations_);
    *number = bestNumber;
    return !bestNumber.empty();
}

bool TTManager::GetDaysToFullMoon(int* days) {
    if (!server_) return false;
    int16_t count = 0;
    if (server_->DaysToFullMoon(&count) < 0) {
        SetLastError("TTManager::GetDaysToFullMoon: Failed to get days to full moon");
        return false;
    }
    *days = count;
    return true;
}

}  // namespace tides
