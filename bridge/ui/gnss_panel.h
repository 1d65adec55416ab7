#pragma once

// The GNSS security panel over the chart: the interference and safety texts,
// "Show log" and the emergency-position box, in the alarm colours while
// interference is present. It shows what the monitor's panel state holds.

#include <QFrame>

#include <functional>

#include "bridge/gnss_monitor.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace bridge::ui {

class GnssPanel : public QFrame, public shell::HookOwner {
    Q_OBJECT
public:
    explicit GnssPanel(ZUderidSyncManager& monitor, QWidget* parent = nullptr);
    // From the monitor's panel state.
    void Refresh();
    PELVO_HOOK_SLOT(showLog, void());

private:
    ZUderidSyncManager& monitor_;
    QLabel *line1_, *line2_;
    QPushButton* log_;
    QCheckBox* usePosition_;
};

}  // namespace bridge::ui
