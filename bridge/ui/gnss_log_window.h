#pragma once

// "D-UzoverArev interference detection log": the monitor's events, newest first.

#include <QDialog>

#include "bridge/gnss_monitor.h"

class QTableWidget;

namespace bridge::ui {

class GnssLogWindow : public QDialog {
    Q_OBJECT
public:
    explicit GnssLogWindow(const ZUderidSyncManager& monitor, QWidget* parent = nullptr);
    void Refresh();
    QTableWidget* Grid() const { return grid_; }

protected:
    void showEvent(QShowEvent*) override;

private:
    const ZUderidSyncManager& monitor_;
    QTableWidget* grid_;
};

}  // namespace bridge::ui
