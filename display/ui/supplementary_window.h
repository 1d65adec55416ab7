#pragma once

// "Supplementary Data": the supplementary products of a chart database,
// switched on and off. The switch and its record belong to the chart
// manager; the window lists the products of the chosen database and hands
// each tick to the program.

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "shell/common/hook_slots.h"

namespace display::ui {

struct SupplementaryProduct {
    std::string name;
    int32_t code = -1;
    bool on = false;
};

class TSupplementaryDlg : public QWidget, public shell::HookOwner {
public:
    explicit TSupplementaryDlg(QWidget* parent = nullptr);

    // The databases that have products; the products of one; a switch
    // (true when the product is on afterwards).
    PELVO_HOOK_SLOT(databases, std::vector<std::string>());
    PELVO_HOOK_SLOT(products, std::vector<SupplementaryProduct>(const std::string& database));
    PELVO_HOOK_SLOT(switchProduct, bool(const std::string& database, int32_t code, bool on));
    // While the S-52 symbols are on, the paper-chart products cannot be switched.
    bool s52Active = false;

    void Fill();
    void SelectDatabase(int index);
    QComboBox* Databases() { return databaseBox_; }
    QListWidget* Products() { return list_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* databaseBox_;
    QListWidget* list_;
    std::vector<SupplementaryProduct> shown_;
    bool filling_ = false;
};

}  // namespace display::ui
