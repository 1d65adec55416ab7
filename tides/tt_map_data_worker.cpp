#include "tides/tt_map_data_worker.h"

namespace tides {

TTMapDataWorker::TTMapDataWorker(TTManager& manager, TTServerFactory factory)
    : manager_(manager),
      factory_(std::move(factory)),
      thread_(win::WorkerThread::Options{.log = [this](const win::CaughtFailure&) { HandOverFailure(); }},
              [this] { Fetch(); }) {}

TTMapDataWorker::~TTMapDataWorker() { Stop(); }

void TTMapDataWorker::Start() { thread_.Start(); }

void TTMapDataWorker::Wake() { thread_.Wake(); }

void TTMapDataWorker::Stop() {
    thread_.Stop();
    server_.reset();
}

bool TTMapDataWorker::RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                                         int interval) {
    return server_ && TTFetchPredictions(*server_, request, reply, start, end, interval);
}

void TTMapDataWorker::Fetch() {
    if (!serverMade_) {
        serverMade_ = true;  // a factory that throws leaves no server: every fetch fails
        if (factory_) server_ = factory_();
    }
    std::string tideRequest, streamRequest;
    TDateTime time = 0;
    {
        std::lock_guard<std::mutex> lock(manager_.lock_);
        tideRequest.swap(manager_.tideRequest_);
        streamRequest.swap(manager_.streamRequest_);
        time = manager_.pendingTime_;
    }
    if (thread_.stopping()) return;
    // Two wake-ups for one hand-over leave a second run with nothing asked:
    // handing over its empty replies would replace the fetched ones before
    // the main thread applied them, and the markers would stay without data.
    if (tideRequest.empty() && streamRequest.empty()) return;
    bool failed = false;
    std::string message, tideReply, streamReply;
    if (!tideRequest.empty() && !RequestPredictions(tideRequest, &tideReply, time, time + 1.0, 1440)) {
        failed = true;
        message = "Failed to get tide prediction data from TotalTide";
    }
    if (!streamRequest.empty() && !RequestPredictions(streamRequest, &streamReply, time, time + 1.0 / 1440.0, 1)) {
        failed = true;
        message = "Failed to get stream prediction data from TotalTide";
    }
    HandOver(std::move(tideReply), std::move(streamReply), failed, message);
}

void TTMapDataWorker::HandOverFailure() { HandOver({}, {}, true, "Failed to get tide prediction data from TotalTide"); }

void TTMapDataWorker::HandOver(std::string tideReply, std::string streamReply, bool failed,
                               const std::string& message) {
    if (thread_.stopping()) return;
    // Read here, off the main thread, which then only applies the documents.
    TTFetchedPredictions tide = ReadFetchedPredictions(tideReply);
    TTFetchedPredictions stream = ReadFetchedPredictions(streamReply);
    if (thread_.stopping()) return;
    {
        std::lock_guard<std::mutex> lock(manager_.lock_);
        std::swap(manager_.tideResult_, tide);
        std::swap(manager_.streamResult_, stream);
        manager_.fetchFailed_ = failed;
        if (!message.empty()) manager_.lastError_ = message;
    }
    if (thread_.stopping()) return;
    if (manager_.mainWindow_) manager_.mainWindow_->PostMapData();
}

}  // namespace tides
