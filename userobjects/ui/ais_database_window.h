#pragma once

// The AIS ship database window: the stored vessels listed by name, MMSI,
// IMO number or call sign; an MMSI or IMO number typed in edMmsi or edImo
// selects the vessel, and "Show" starts replay at the time its record was
// last written.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <vector>

#include "shell/common/hook_slots.h"
#include "userobjects/records.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace userobjects {
class TDbObj;
}

namespace userobjects::ui {

class AisDatabaseWindow : public QDialog, public shell::HookOwner {
public:
    explicit AisDatabaseWindow(TDbObj& store, QWidget* parent = nullptr);

    // Starts replay at a moment (seconds since 1970, UTC).
    PELVO_HOOK_SLOT(showReplayAt, void(int64_t));

    // Reads the list again in the chosen order, keeping the selected vessel.
    void Refresh();
    // Selects the vessel found by the typed text in the index's order.
    bool Find(int index, const QString& typed);
    // The selected vessel's MMSI, 0 without one.
    int32_t SelectedMmsi() const;
    void ShowSelected();

    QTreeWidget* list() const { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Select(int32_t mmsi);

    TDbObj& store_;
    QComboBox* order_ = nullptr;
    QLineEdit* edMmsi_ = nullptr;
    QLineEdit* edImo_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QPushButton* btnShow_ = nullptr;
    std::vector<AisInfoRecord> records_;
};

}  // namespace userobjects::ui
