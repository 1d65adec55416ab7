#pragma once

// One-shot requests to the main cycle. Callbacks of the chart views, the
// alert manager and worker threads set them; the cycle takes each (reads and
// clears it at once) and does the work. A setter publishes its data before
// the flag (release), the cycle reads it after taking the flag (acquire), so
// a request set from a drawing or worker thread carries what it announces.
// Requests are not queued: several sets between two ticks are one action.

#include <atomic>
#include <cstdint>

namespace cycles {

class Request {
public:
    void Set() { flag_.store(true, std::memory_order_release); }
    bool Take() { return flag_.exchange(false, std::memory_order_acq_rel); }
    bool Pending() const { return flag_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> flag_{false};
};

struct CycleRequests {
    Request ownShipDangerReady;  // new own-ship danger results wait in the small view
    std::atomic<int32_t> ownShipDangerCounts[2] = {0, 0};
    Request alarmIndication;
    Request symbolImagesStale;
    Request chartSetListDirty;
    Request mainViewDrawn;
    std::atomic<uint8_t> mainViewOtherDraw{0};  // non-zero: the kind of other drawing
    Request miniViewDrawn;
    Request serverViewDrawn;
    Request overlayRepaint;
    Request routeReactivate;
    Request routeCheckStart;
    Request eblRepaint;
    Request radarOff;
    Request coloursChanged;
    Request miniLayout;
    Request autoZoom;
    Request autoButton;
};

}  // namespace cycles
