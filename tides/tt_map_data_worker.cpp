#include "tides/tt_map_data_worker.h"

#include <chrono>

#include "platform/win/ole_date.h"

namespace tides {

TTMapDataWorker::TTMapDataWorker(TTManager& manager, TTServerFactory factory)
    : manager_(manager), factory_(std::move(factory)) {}

TTMapDataWorker::~TTMapDataWorker() { Stop(); }

void TTMapDataWorker::Start() {
    if (!thread_.joinable()) thread_ = std::thread([this] { Execute(); });
}

void TTMapDataWorker::Wake() {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    woken_ = true;
    wakeEvent_.notify_one();
}

void TTMapDataWorker::Stop() {
    terminated_ = true;
    Wake();
    if (thread_.joinable()) thread_.join();
}

bool TTMapDataWorker::RequestPredictions(const std::string& request, std::string* reply, TDateTime start, TDateTime end,
                                         int interval) {
    if (!server_ || end < start || interval <= 0) return false;
    double from = start, to = end;
    // Whole seconds, as the server's dates are.
    win::SystemTime st;
    if (win::VariantTimeToSystemTime(start, &st)) win::SystemTimeToVariantTime(st, &from);
    if (win::VariantTimeToSystemTime(end, &st)) win::SystemTimeToVariantTime(st, &to);
    if (from == to) to = from + interval / 1440.0;
    std::string text;
    if (server_->Predictions(request, from, to, interval, &text) < 0) return false;
    *reply = std::move(text);
    return true;
}

void TTMapDataWorker::Execute() {
    try {
        server_ = factory_ ? factory_() : nullptr;
    } catch (...) {
        ++caught_;
        server_ = nullptr;  // no server: every fetch fails
    }
    while (!terminated_) {
        {
            std::unique_lock<std::mutex> lock(wakeMutex_);
            while (!woken_ && !terminated_) wakeEvent_.wait_for(lock, std::chrono::milliseconds(100));
            woken_ = false;
        }
        if (terminated_) break;
        std::string tideRequest, streamRequest;
        TDateTime time = 0;
        {
            std::lock_guard<std::mutex> lock(manager_.lock_);
            tideRequest.swap(manager_.tideRequest_);
            streamRequest.swap(manager_.streamRequest_);
            time = manager_.pendingTime_;
        }
        if (terminated_) break;
        bool failed = false;
        std::string message, tideReply, streamReply;
        try {
            if (!tideRequest.empty() && !RequestPredictions(tideRequest, &tideReply, time, time + 1.0, 1440)) {
                failed = true;
                message = "Failed to get tide prediction data from TotalTide";
            }
            if (!streamRequest.empty() &&
                !RequestPredictions(streamRequest, &streamReply, time, time + 1.0 / 1440.0, 1)) {
                failed = true;
                message = "Failed to get stream prediction data from TotalTide";
            }
        } catch (...) {
            ++caught_;
            failed = true;
            message = "Failed to get tide prediction data from TotalTide";
        }
        if (terminated_) break;
        {
            std::lock_guard<std::mutex> lock(manager_.lock_);
            manager_.tideResult_.swap(tideReply);
            manager_.streamResult_.swap(streamReply);
            manager_.fetchFailed_ = failed;
            if (!message.empty()) manager_.lastError_ = message;
        }
        if (terminated_) break;
        if (manager_.mainWindow_) manager_.mainWindow_->PostMapData();
    }
    server_.reset();
}

}  // namespace tides
