#pragma once

// The targets as the other parts use them: the target dialog and its
// selection, the chart's clicks on targets, the AIS list, the radar route
// link and the ten-second refresh. The context holds it while the targets run.

class QWidget;
namespace interaction::ui {
class TargetDialog;
}
namespace targets {
class TargetConnector;
class TargetDialogState;
}
namespace sensors::output {
class RadarRouteLink;
}

namespace pelvo3 {

class TargetControl {
public:
    // The ten-second cycle: the AIS target list refreshed while it shows.
    virtual void TenSecondTick() = 0;
    // A click on the chart at (x, y) with the target display buttons: the
    // target under it selected and shown; false when none was there.
    virtual bool ClickAt(int x, int y, bool ais, bool arpa1, bool arpa2) = 0;
    // The own ship's data in the target dialog.
    virtual void ShowOwnShip() = 0;
    // The dialog as the overlay draws it: shown, its CPA switch, the
    // selected and associated targets.
    virtual bool DialogVisible() const = 0;
    virtual bool DialogCpa() const = 0;
    virtual const targets::TargetDialogState& dialog() const = 0;
    // The radar-to-AIS links the display filter reads.
    virtual const targets::TargetConnector& Connector() const = 0;
    // The ageing: the lost letter of a linked target changed, and a target
    // was removed (its slot free): the links are taken anew, and the target
    // dialog goes when it showed the removed one.
    virtual void AssociationChanged(int slot) = 0;
    virtual void TargetRemoved(int slot) = 0;
    // The minute's refresh of every target's links, after the past tracks took their points.
    virtual void RefreshAssociations() = 0;
    // The windows, null until made.
    virtual interaction::ui::TargetDialog* Dialog() = 0;
    virtual QWidget* AisList() = 0;
    // The link the output composer also sends route sentences on; it
    // outlives the output threads.
    virtual sensors::output::RadarRouteLink& radarLink() = 0;

protected:
    virtual ~TargetControl() = default;
};

}  // namespace pelvo3
