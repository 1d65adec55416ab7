#pragma once

// The chart orientation as the other parts use it: the orientation command
// every caller reaches, the orientation kept from the last run, and the
// head-up chart turned with the ship. The context holds it while the
// orientation lists are on the tool bars.

namespace pelvo3 {

class ChartOrientation {
public:
    // The orientation command: both lists show `item`, the chart turns to it.
    virtual void Change(int item) = 0;
    virtual int Item() const = 0;
    // The orientation the settings kept from the last run.
    virtual void RestoreStored() = 0;
    // The list of the tool bar in use takes the focus and opens.
    virtual void OpenList() = 0;
    // One own-ship update, before the chart follows the ship (heading: the
    // heading, or the course without one).
    virtual void OwnShipUpdate(float heading, bool autoDown) = 0;

protected:
    virtual ~ChartOrientation() = default;
};

}  // namespace pelvo3
