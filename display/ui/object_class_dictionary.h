#pragma once

// "INT-1 Dictionary": the object classes of the first open chart database,
// acronym and description, rebuilt at every show.

#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/common/hook_slots.h"

namespace display::ui {

struct ObjectClassEntry {
    std::string acronym;
    std::string description;
};

class TInt1Dic : public QWidget, public shell::HookOwner {
public:
    explicit TInt1Dic(QWidget* parent = nullptr);

    // The list of the chart; false when it cannot be had (the grid keeps its rows).
    PELVO_HOOK_SLOT(classes, bool(std::vector<ObjectClassEntry>* out));
    void Fill();
    QTableWidget* Grid() { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QTableWidget* grid_;
};

}  // namespace display::ui
