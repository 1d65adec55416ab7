#pragma once

// The bridge tools' anchor watch.

namespace pelvo3 {

// The anchor watch of the bridge tools, as the chart-area check reads it.
class AnchorWatchState {
public:
    // Anchor watch on, with its window present.
    virtual bool AnchorWatchWindowShown() const = 0;
    virtual bool AnchorAlertActive() const = 0;

protected:
    virtual ~AnchorWatchState() = default;
};

}  // namespace pelvo3
