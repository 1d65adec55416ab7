#pragma once

// "Chart Object Inspector": the picked objects, the attributes of the one
// chosen, "Value descriptions" and "Show legend". The window shows
// ObjectInspectorModel; choosing an object tells the program (which
// highlights it on the chart and titles the window with its position).

#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>

#include "display/object_query_model.h"
#include "shell/common/hook_slots.h"

namespace display::ui {

class TCM93Inspector : public QWidget, public shell::HookOwner {
public:
    explicit TCM93Inspector(ObjectInspectorModel& model, QWidget* parent = nullptr);

    // The model's objects anew; the first one chosen.
    void ShowObjects();
    void SelectObject(int index);

    PELVO_HOOK_SLOT(objectSelected, void(const InspectedObject& object));
    PELVO_HOOK_SLOT(showLegend, void());

    QListWidget* List() { return list_; }
    QTableWidget* Attributes() { return attributes_; }
    QPushButton* ValueDescriptions() { return descriptions_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillAttributes(int index);

    ObjectInspectorModel& model_;
    QListWidget* list_;
    QTableWidget* attributes_;
    QPushButton* descriptions_;
};

}  // namespace display::ui
