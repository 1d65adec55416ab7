#pragma once

// "New Database name": the name of a new S-57 database, typed between the
// fixed "(S57" and ")". "Ok" (1) is enabled only while a name is typed;
// "Cancel" is 2. The box is emptied each time the dialog is shown.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace manualupdate::ui {

class TFormCCNewDBName final : public QDialog {
public:
    explicit TFormCCNewDBName(QWidget* parent = nullptr);

    QLineEdit* EditNewDBName = nullptr;
    QPushButton* BtnNewDBNameOk = nullptr;
    QPushButton* BtnNewDBNameCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace manualupdate::ui
