#pragma once

// The AIS target list window: the AIS ships and aids of the target table,
// nearest first, refreshed by the ten-second cycle while it shows; choosing a row
// shows that target in the target dialog. The rows are targets::AisListRows.

#include <QDialog>

#include <functional>
#include <span>

#include "shell/target_types.h"

class QTableWidget;

namespace pelvo3 {

class AisListWindow : public QDialog {
public:
    AisListWindow(std::span<const shell::Arpa_typ> table, std::function<void(int slot)> choose, QWidget* parent = nullptr);

    // Shown and refreshed, or hidden when it shows.
    void Toggle();
    void Refresh();
    QTableWidget* rows() const { return rows_; }
    // The target slot of a row, -1 for none.
    int SlotOfRow(int row) const;

private:
    std::span<const shell::Arpa_typ> table_;
    std::function<void(int slot)> choose_;
    QTableWidget* rows_ = nullptr;
};

}  // namespace pelvo3
