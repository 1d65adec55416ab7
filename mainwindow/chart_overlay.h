#pragma once

// What the program draws over the chart scene and how the chart area's
// pointer reaches it: an ordered table of layer painters, painted by a
// transparent widget laid over the chart area after each paint of the
// scene, and the pointer handlers that see the chart area's mouse moves and
// clicks in turn (the first that takes a click ends its round). The chart
// view itself does not grow for them. The main cycle asks for a repaint
// only where the layers would draw another picture than the one shown: they
// paint on a fingerprint first, which touches no pixel. A paint takes the
// layers' picture kept from the paint before while its fingerprint holds:
// the chart below is painted more often than the layers change.

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QPainter;

namespace mainwindow {

class ChartOverlay : public QWidget {
public:
    using Painter = std::function<void(QPainter&)>;
    struct Pointer {
        // True when the layer changed and the overlay should repaint.
        std::function<bool(int x, int y)> move;
        // True when the click was taken.
        std::function<bool(int x, int y)> click;
    };

    // Laid over `chartArea`, following its size.
    explicit ChartOverlay(QWidget& chartArea);
    ~ChartOverlay() override;

    // Lower orders paint first; a layer (pointer) of the same name is
    // replaced. A part may have a layer and a pointer under one name.
    void AddLayer(std::string name, int order, Painter painter);
    void AddPointer(std::string name, Pointer pointer);
    // The layer and the pointer of that name.
    void Remove(const std::string& name);

    // The paint and pointer rounds, as the chart area's events run them.
    void PaintLayers(QPainter& painter) const;
    bool MouseMove(int x, int y);
    bool Click(int x, int y);
    // One pointer's click, for a dispatcher that offers a click to the
    // pointers in an order of its own; false when none of that name takes it.
    bool ClickPointer(const std::string& name, int x, int y);
    std::vector<std::string> PointerNames() const;
    // The layers painted on a fingerprint, and a repaint where it differs
    // from the picture on the screen; true when it repaints.
    bool RepaintIfChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Layer {
        std::string name;
        int order = 0;
        Painter painter;
    };
    QWidget& chartArea_;
    std::vector<Layer> layers_;
    std::vector<std::pair<std::string, Pointer>> pointers_;
    // The layers painted on a fingerprint: a value of the picture they draw.
    uint64_t Fingerprint() const;

    // The fingerprint of the picture on the screen: known after a whole
    // paint, and kept by a paint of a part that showed the same picture.
    uint64_t shown_ = 0;
    bool shownKnown_ = false;
    // The layers' picture as last painted, and its fingerprint.
    QImage picture_;
    uint64_t pictureValue_ = 0;
};

}  // namespace mainwindow
