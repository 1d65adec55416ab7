#pragma once

// The tide manager: the program's only link to the tide server. It starts
// the link (server details, the caches of all tide and stream stations, the
// chart data worker), answers station details, predictions and searches,
// keeps the chart tide and stream markers of the stations in the main view,
// converts times between UTC and the chosen time base, and owns the sun's
// light phases.
//
// Threads: everything runs on the main thread except the chart data
// worker (TTMapDataWorker). The two share only the hand-over requests, the
// replies the worker has read into documents, their time, the failure flag
// and lastError, under `lock_`; each side swaps them with its own, so the
// lock is held for a few assignments. The worker has a server object of its
// own. The destructor stops and joins the
// worker before anything it uses goes.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "platform/tide/tide_server.h"
#include "tides/tt_astro.h"
#include "tides/tt_records.h"
#include "tides/tt_time_base.h"

namespace tides {

class TTMapDataWorker;

// The message the main window receives when chart tide and stream data are ready.
constexpr int kWmTTMapData = 2076;

// What the tide manager needs of the main window: a posted notice (the
// message above) that fetched chart data wait to be applied. Called on the
// worker thread; the main window handles it on the main thread.
class TTMainWindowLink {
public:
    virtual void PostMapData() = 0;

protected:
    ~TTMainWindowLink() = default;
};

// Makes a tide server object (one per thread); null when none is installed.
using TTServerFactory = std::function<std::unique_ptr<tide::TotalTideServer>()>;
TTServerFactory DefaultTideServerFactory();

// An OLE date of whole seconds, as the server takes dates.
double TTServerDate(TDateTime t);
// The server's Predictions document from start to end every interval
// minutes (one interval when both fall on the same second); false when
// the period or the interval is wrong or the server fails. Any thread,
// with that thread's server.
bool TTFetchPredictions(tide::TotalTideServer& server, const std::string& request, std::string* reply, TDateTime start,
                        TDateTime end, int interval);

struct TTAppDetails {
    std::string text1, text2, text3, text4;
    TDateTime date = 0;
};

// Station caches and chart data, keyed by station number, ordered bytewise.
using TTStationMap = std::map<std::string, TTStation>;

// A prediction reply of the chart data worker, read on the worker thread
// so that the main thread only applies it: the document, or why the text
// could not be read; neither when there was no reply.
struct TTFetchedPredictions {
    std::unique_ptr<TotalTideXML::TidePredictionsType> document;
    bool unreadable = false;
    std::string reason;
};
// Reads a reply as TTFetchedPredictions; any thread.
TTFetchedPredictions ReadFetchedPredictions(const std::string& reply);

class TTManager {
public:
    explicit TTManager(TTServerFactory factory = DefaultTideServerFactory());
    ~TTManager();
    TTManager(const TTManager&) = delete;
    TTManager& operator=(const TTManager&) = delete;

    // ---- Link (start, caches, switches, time base) ----
    void Start(TTMainWindowLink* mainWindow);
    bool FillStationCache(const std::string& list, TTStationMap* cache);
    bool IsMapDataEnabled() const { return available_ && mapDataEnabled_; }
    void SetMapDataEnabled(bool on);
    void SetTimeBase(int timeBase) { timeBase_.timeBase = timeBase; }
    void SetTimeZone(int shipZone) { timeBase_.shipZone = shipZone; }
    TDateTime ToDisplayTime(TDateTime utc, const TTStation* station) const {
        return timeBase_.ToDisplayTime(utc, station);
    }
    TDateTime FromDisplayTime(TDateTime shown, const TTStation* station) const {
        return timeBase_.FromDisplayTime(shown, station);
    }

    bool RequestStationSearch(std::string* reply, const std::string& text, bool tide, bool stream);
    bool RequestStationsInArea(std::string* reply, double north, double south, double east, double west, bool tide,
                               bool stream);
    bool RequestStationDetails(const std::string& request, std::string* reply);
    bool RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                            int interval);

    // ---- Station details, predictions, search ----
    bool GetStation(const std::string& number, bool* tide, TTStationTide* tideDetails, TTStationStream* streamDetails,
                    TDateTime time);
    bool GetPrediction(const std::string& number, TDateTime start, TDateTime end, int interval, bool* tide,
                       TTPredictionTide* tidePrediction, TTPredictionStream* streamPrediction);
    std::string GetFirstStationSearch(const std::string& text);
    bool GetNearestStation(const GeoPoint& point, bool tide, bool stream, std::string* number) const;
    bool GetDaysToFullMoon(int* days);

    // ---- Chart tide and stream data ----
    // After a redraw of the main view: its rectangle in chart units, its
    // scale and the time. Hands the prediction requests to the worker.
    bool UpdateMapData(const GeoRect& view, int scale, TDateTime time);
    bool UpdateMapData(double north, double south, double east, double west, TDateTime time, int scale,
                       bool* handedOver);
    // On the main window's notice: applies the fetched predictions.
    bool UpdateMapData();

    // ---- State ----
    bool available() const { return available_; }
    bool started() const { return started_; }
    std::string lastError() const;
    const TTTimeBase& timeBase() const { return timeBase_; }
    const TTAppDetails& appDetails() const { return appDetails_; }
    const TTStationMap& tideStations() const { return tideStations_; }
    const TTStationMap& streamStations() const { return streamStations_; }
    // The station of a number, tide stations first; null when not cached.
    const TTStation* FindStation(const std::string& number) const;
    TTAstro& astro() { return astro_; }
    bool HasWorker() const { return worker_ != nullptr; }

    // Chart data: the main window places, draws and hovers the markers.
    std::map<std::string, TTMapTideData> mapTide;
    std::map<std::string, TTMapStreamData> mapStream;
    bool hoverTide = false;
    bool hoverStream = false;
    TTMapTideData hoveredTide;
    TTMapStreamData hoveredStream;

private:
    friend class TTMapDataWorker;

    void SetLastError(std::string text);
    bool Ready() const { return started_ && available_ && server_ != nullptr; }
    static std::string MakeStationRequest(const std::string& number);
    bool RebuildList(std::string* list, const TTStationMap& cache, bool tide, int scale);
    // The document of a server reply; null, with the parser's reason in
    // lastError after `where`, when the text cannot be read.
    template <class Root>
    std::unique_ptr<Root> ReadReply(const std::string& reply,
                                    Root* (TotalTideXML::TotalTideXMLAcceptor_::*accept)(xmlbind::xmlBContext*),
                                    const char* where);
    void StopWorker();

    TTServerFactory factory_;
    bool available_ = false;
    bool started_ = false;
    TTMainWindowLink* mainWindow_ = nullptr;
    bool mapDataEnabled_ = false;
    TTTimeBase timeBase_;
    TTAppDetails appDetails_;
    TTStationMap tideStations_;
    TTStationMap streamStations_;
    double lastNorth_ = 0, lastSouth_ = 0, lastEast_ = 0, lastWest_ = 0;
    int lastScale_ = 0;

    // Shared with the worker, under lock_.
    mutable std::mutex lock_;
    std::string lastError_;
    TDateTime pendingTime_ = 0;
    std::string tideRequest_, streamRequest_;
    TTFetchedPredictions tideResult_, streamResult_;
    bool fetchFailed_ = false;

    std::unique_ptr<tide::TotalTideServer> server_;
    TTAstro astro_;
    std::unique_ptr<TTMapDataWorker> worker_;  // declared last: stopped first
};

template <class Root>
std::unique_ptr<Root> TTManager::ReadReply(const std::string& reply,
                                           Root* (TotalTideXML::TotalTideXMLAcceptor_::*accept)(xmlbind::xmlBContext*),
                                           const char* where) {
    xmlbind::xmlBStringContext ctx;
    ctx.AppendText(reply.c_str());
    std::unique_ptr<Root> doc((TotalTideXML::TotalTideXMLAcceptor.*accept)(&ctx));
    if (!doc) SetLastError(std::string(where) + ": XML parser failed to accept data, Reason: " + ctx.ErrorMessage());
    return doc;
}

}  // namespace tides
