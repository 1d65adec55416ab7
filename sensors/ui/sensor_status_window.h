#pragma once

// "Nmea data inputs": the stay-on-top overview of the first fifteen sensor
// functions with the primary-position choice. The window only wires its
// controls to SensorStatusModel and PrimaryPositionChoice.

#include <QWidget>
#include <functional>

#include "sensors/sensor_sources.h"
#include "sensors/ui/sensor_status_model.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QPushButton;
class QTableWidget;
class QLabel;

namespace sensors::ui {

#define PELVO_SENSOR_STATUS_LINKS(HOOK)                                              \
    HOOK(showNetworkWindow, void()) /* a network row was clicked */                  \
    HOOK(hidden, void()) /* release the toolbar button */                            \
    HOOK(forwardKey, void(const QKeyEvent& key)) /* keys the window does not use */ \
    HOOK(noteActivity, void())

struct SensorStatusLinks {
    PELVO_HOOK_MEMBERS(PELVO_SENSOR_STATUS_LINKS)
    const SensorSource* sources = nullptr;  // at least fifteen functions
    const int32_t* timeouts = nullptr;
    int timeoutSlots = 0;
    PositionChoiceState position;
};

class SensorStatusWindow : public QWidget, public shell::HookOwner {
public:
    explicit SensorStatusWindow(SensorStatusLinks links, QWidget* parent = nullptr);

    // The one-second refresh while shown: status column and selector state.
    void Update();
    // Section "SetupPort" texts: label "Use", label after the selector, the
    // check box and the caption.
    void SetTexts(const QString& use, const QString& asPrimary, const QString& both, const QString& caption);

    QTableWidget* grid() const { return grid_; }
    QComboBox* positionSelector() const { return cbPos_; }
    QCheckBox* showBothBox() const { return ckBoth_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillGrid();
    void RowPressed(int row);

    SensorStatusLinks links_;
    SensorStatusModel model_;
    PrimaryPositionChoice choice_;
    QTableWidget* grid_ = nullptr;
    QLabel* tx1_ = nullptr;
    QLabel* tx2_ = nullptr;
    QComboBox* cbPos_ = nullptr;
    QCheckBox* ckBoth_ = nullptr;
    QPushButton* ok_ = nullptr;
    bool updating_ = false;
};

}  // namespace sensors::ui
