#pragma once

// The radar overlay manager: two radar slots, each with its source number
// and its adjustment (heading alignment, range offset); while the overlay
// shows, the running slot's source turns once a call to Turn and its last
// picture is kept as an echo image, drawn over the chart at the antenna,
// turned by the ship's heading plus the alignment. Connection changes reach
// the owner through the event callback.
//
// Threads: the owner's thread calls everything but the chart view's side,
// which the view's drawing thread calls as well; the lock guards the
// pictures and what laying the echo reads (running slot, its adjustment,
// the heading).

#include <QColor>
#include <QImage>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/geodesy/geodesy.h"
#include "platform/radar/radar_source.h"

class QPainter;
class QPointF;

namespace targets {

// Events of the callback.
namespace radarevent {
constexpr int kConnected = 0;
constexpr int kLost = 1;
constexpr int kError = 5;
constexpr int kCouldNotConnect = 6;
constexpr int kConnecting = 7;
constexpr int kStandby = 8;
}  // namespace radarevent

class RadarManager3 {
public:
    // (event, value 1, value 2, 0, text); the result is ignored.
    using EventCallback = std::function<int(int event, long value1, long value2, int reserved, const std::string& text)>;
    // Makes the source of a slot for a source number (1..8); null: none there.
    using SourceFactory = std::function<std::unique_ptr<radar::RadarSource>(int slot, int sourceNumber)>;
    // Geographic position to window pixels; false: not on the chart.
    using ToScreen = std::function<bool(const GeoPoint& at, QPointF* out)>;

    static constexpr int kSlots = 2;

    // The owner stores it after construction.
    EventCallback eventCallback;

    explicit RadarManager3(SourceFactory makeSource);
    ~RadarManager3();
    RadarManager3(const RadarManager3&) = delete;
    RadarManager3& operator=(const RadarManager3&) = delete;

    // Slot 0 or 1; heading alignment in degrees, range offset in metres.
    void SetAdjustment(int slot, double headingAlignDeg, double rangeOffset);
    // Source number 1..8; others are refused (false). A running slot reconnects.
    bool SetSource(int slot, int sourceNumber);
    int Source(int slot) const;
    double HeadingAlignment(int slot) const;
    double RangeOffset(int slot) const;

    // Starts the overlay on a slot's radar; `text` names the view it shows on.
    void StartOverlay(int slot, const std::string& text);
    // Stops the radar and ends its connection; the settings stay.
    void Stop();
    bool Shown() const { return shown_; }
    int RunningSlot() const { return running_; }
    bool Connected() const;

    // The own ship's orientation reference and the current heading, radians.
    void SetReferenceAngle(double radians) { referenceAngle_ = radians; }
    double ReferenceAngle() const { return referenceAngle_; }
    void SetHeading(double radians);
    double Heading() const { return heading_; }

    // One antenna turn of the running radar.
    void Turn();
    // The range the radar works on (nautical miles); 0 before a picture.
    double RangeNm() const;
    void SetRange(double rangeNm);

    // Echo colours: the palette's normal and highlight echo colours.
    void UpdateColours(QColor normal, QColor highlight);
    void SetHighlightColours(bool on);
    void SetRedEchoes(bool on);
    void SetEchoLevel(float level);  // 0..1
    float EchoLevel() const { return level_; }
    bool Highlight() const { return highlight_; }
    bool RedEchoes() const { return redEchoes_; }
    QColor EchoColour() const;

    // Draws the last picture (nothing without one).
    void RenderEcho(QPainter& painter, const ToScreen& toScreen) const;

    // The chart view's side. In a draw stage: shown, the chart drawn so far
    // is kept as the underlay; otherwise the stored echo is drawn there.
    void PrepareOverlay(QPainter& dc, const ToScreen& toScreen);
    // A new front scene: shown, it becomes the clean background the echo is laid on.
    void GrabChartBackground(const QImage& front);
    // The scene made again from the background and the echo laid over it;
    // false when there is no background of the scene's size.
    bool PaintOnScene(QImage& scene, const ToScreen& toScreen) const;
    // Underlays taken and backgrounds grabbed since the overlay started.
    uint32_t Underlays() const { return underlays_.load(); }
    uint32_t Backgrounds() const { return backgrounds_.load(); }
    // Pictures received since the overlay started.
    uint32_t Pictures() const { return pictures_; }
    // Echo cells above zero in the last picture.
    int EchoCells() const;

    std::mutex& Lock() const { return lock_; }
    // The chart changed: the next refresh after a turn is skipped / the echo is converted anew.
    std::atomic<bool> chartRedrawPending{false};
    std::atomic<bool> restartRendering{false};

private:
    struct Slot {
        int source = radar::kFirstSource;
        double alignDeg = 0;
        double rangeOffset = 0;
    };
    void Connect();
    void Event(int event, long v1, long v2, const std::string& text);
    void TakePicture(const radar::Picture& picture);
    void RebuildImage();
    void RenderEchoLocked(QPainter& painter, const ToScreen& toScreen) const;

    SourceFactory makeSource_;
    std::array<Slot, kSlots> slots_{};  // adjustments written under lock_
    std::unique_ptr<radar::RadarSource> source_;
    int running_ = -1;  // written under lock_
    std::atomic<bool> shown_{false};  // read by the drawing thread
    double referenceAngle_ = 0;
    double heading_ = 0;  // written under lock_
    double requestedRange_ = 6;
    QColor normal_{0, 200, 0};
    QColor highlight_colour_{255, 255, 0};
    bool highlight_ = false;
    bool redEchoes_ = false;
    float level_ = 0.6f;
    uint32_t pictures_ = 0;

    mutable std::mutex lock_;
    radar::Picture picture_;  // under lock_
    QImage echo_;             // under lock_: north-up picture, antenna at the centre
    QImage underlay_;         // under lock_: the chart up to the radar's draw stage
    QImage background_;       // under lock_: the front scene without the echo
    std::atomic<uint32_t> underlays_{0};
    std::atomic<uint32_t> backgrounds_{0};
};

}  // namespace targets
