#pragma once

// The view's background drawing thread. It runs the renderer's thread body
// and, when the body ends by a failure while the view still wants it, runs it
// again after a delay, a limited number of times.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

class MapViewRenderer;

class MapBGDrawThread {
public:
    explicit MapBGDrawThread(MapViewRenderer* renderer);
    ~MapBGDrawThread();  // joins
    MapBGDrawThread(const MapBGDrawThread&) = delete;
    MapBGDrawThread& operator=(const MapBGDrawThread&) = delete;

    bool Start();
    // True when the thread has ended within the time.
    bool WaitFinished(int milliseconds);
    void Join();
    // Cuts a restart delay short.
    void Wake();

private:
    void Execute();

    MapViewRenderer* renderer_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool finished_ = false;
    bool woken_ = false;
};
