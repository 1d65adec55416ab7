#pragma once

// The depth history graph of the depth panel: the averaged depth of the
// last six minutes, newest on the left, drawn as a filled area below the
// surface line (depth grows downwards).

#include <QWidget>
#include <vector>

namespace mainwindow {

class DepthGraph : public QWidget {
public:
    explicit DepthGraph(QWidget* parent = nullptr);

    // Depths from the newest to the oldest, metres.
    void SetDepths(std::vector<double> depths);
    const std::vector<double>& Depths() const { return depths_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<double> depths_;
};

}  // namespace mainwindow
