#pragma once

// The targets subsystem in the running program: the radar-to-AIS association
// and the target dialog's state plugged into the target input's hooks, so
// that associations are kept, AIS safety texts (types 12 and 14) and the AIS
// alarm are shown, and the radar route link that the route sentences go out
// on is kept open by the one-second upkeep. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "programs/pelvo3/context/program_target_control.h"
#include "programs/pelvo3/targets/program_ais_list.h"
#include "programs/pelvo3/targets/radar_route_link.h"
#include "routemonitor/socket_upkeep.h"
#include "targets/target_connector.h"
#include "targets/target_dialog_state.h"
#include "shell/common/hook_slots.h"

class QObject;
class QWidget;
namespace interaction::ui {
class TargetDialog;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramTargets : public shell::HookOwner, public TargetControl {
public:
    explicit ProgramTargets(ProgramContext& context);
    ~ProgramTargets() override;
    ProgramTargets(const ProgramTargets&) = delete;
    ProgramTargets& operator=(const ProgramTargets&) = delete;

    // Installs the hooks; onShow receives each new text to show the mariner.
    void Start(std::function<void(const std::string&)> onShow);
    void Stop();
    // The target dialog, a tool window over the main window, and the AIS
    // list behind the dialog's AIS button and the AIS button's right click. Once.
    void ConnectMainWindow(QWidget& window);
    // The one-second upkeep of the radar route link; the target dialog's values.
    void Tick1s();
    // The ten-second cycle: the AIS target list is refreshed while it shows.
    void TenSecondTick() override;

    // A click on the chart at (x, y) with the target display buttons: the
    // target under it selected and shown; false when none was there.
    bool ClickAt(int x, int y, bool ais, bool arpa1, bool arpa2) override;
    // The own ship's data in the target dialog (slot 2000, kind 6).
    void ShowOwnShip() override;
    // What the overlay draws of the dialog: it is shown, its CPA switch.
    bool DialogVisible() const override;
    bool DialogCpa() const override;
    interaction::ui::TargetDialog* Dialog() override { return window_.get(); }
    // The AIS target list the dialog's "AIS" button shows; null before ConnectMainWindow.
    // The AIS list "TAisListDlg" once made; shown or hidden by the Ais buttons' right click.
    AisListWindow* AisList() override;
    void ToggleAisList();
    // Asked to repaint the overlay (selection brackets, CPA graphics).
    PELVO_HOOK_SLOT(repaint, void());

    targets::TargetConnector& connector() { return connector_; }
    const targets::TargetConnector& Connector() const override { return connector_; }
    void AssociationChanged(int slot) override;
    void TargetRemoved(int slot) override;
    void RefreshAssociations() override;
    targets::TargetDialogState& dialog() { return dialog_; }
    const targets::TargetDialogState& dialog() const override { return dialog_; }
    RadarRouteSocket& radarLink() override { return radarLink_; }

private:
    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    targets::TargetConnector connector_;
    targets::TargetDialogState dialog_;
    targets::ConnectorSettings settings_;
    RadarRouteSocket radarLink_;
    std::unique_ptr<AisListWindow> ownAisList_;  // without a window registry
    std::unique_ptr<interaction::ui::TargetDialog> window_;
    std::unique_ptr<QObject> aisButtonWatch_;  // the AIS button's right click
    bool started_ = false;
};

}  // namespace pelvo3
