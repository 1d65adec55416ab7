#pragma once

// The line server's chart view: a third view of the chart, drawn off screen,
// that remote display clients set up with their view requests (centre,
// colours, picture size, scale, rotation, display parameters, recentring
// on a picture point). The first drawing finished after a request is the
// picture every connected client gets; a request not served within ten
// seconds is dropped. The view is made at the first request and lives
// until Stop. Main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "chart/view/view_window.h"
#include "platform/net/line_request.h"

namespace chart::view {
class MapView;
}  // namespace chart::view

namespace pelvo3 {

struct ProgramContext;

// The window the server view draws for: a picture of the size a client
// asked (read by the view's drawing thread).
class ServerViewWindow : public chart::view::MapViewWindow {
public:
    chart::view::ClientRect GetClientRect() const override {
        return chart::view::ClientRect{0, 0, width.load(), height.load()};
    }
    std::atomic<int32_t> width{640};
    std::atomic<int32_t> height{480};
};

class ProgramServerView {
public:
    static constexpr int kRequestSeconds = 10;

    explicit ProgramServerView(ProgramContext& context);
    ~ProgramServerView();
    ProgramServerView(const ProgramServerView&) = delete;
    ProgramServerView& operator=(const ProgramServerView&) = delete;

    // A view request (Q2, Z1, Z2, Z3) sets the view up and arms the picture;
    // false when it is no view request or there is no chart to draw.
    bool Request(const net::LineRequest& request);
    // Every main cycle: the picture (JPEG) once the view has drawn since the
    // last request; nothing while none is pending or the drawing runs.
    std::optional<std::string> TakePicture();
    // Every second: a request older than ten seconds is dropped.
    void SecondTick();
    // Detaches the view from the chart manager (before the manager goes).
    void Stop();

    bool Pending() const { return countdown_ > 0; }
    chart::view::MapView* View() { return view_.get(); }
    int RequestedColourScheme() const { return requestedScheme_; }

private:
    bool Ensure();
    // Arms the picture and begins the update; the client's presentation
    // (Z1) and colours go first.
    void Open(std::optional<int> symbolization = std::nullopt);
    void Close();

    ProgramContext& context_;
    ServerViewWindow window_;
    std::unique_ptr<chart::view::MapView> view_;
    int countdown_ = 0;
    int requestedScheme_ = 0;
    uint64_t swapsAtRequest_ = 0;
};

// The display-parameter block slot of a chart-kernel presentation property
// that the view requests set; -1 for another property.
int ServerViewParamSlot(int property);

}  // namespace pelvo3
