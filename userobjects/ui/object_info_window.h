#pragma once

// The information of a picked object: its summary, and the name, free text,
// route header texts, picture link, fill, position-line time and waypoint
// warning that the mariner edits. The changes are written when the window
// is hidden. A thin view over ObjectInfoModel.

#include <QWidget>

#include <functional>
#include <string>

#include "userobjects/object_info.h"
#include "shell/common/hook_slots.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimeEdit;
class QWidget;

namespace userobjects::ui {

class ObjectInfoWindow : public QWidget, public shell::HookOwner {
    Q_OBJECT
public:
    explicit ObjectInfoWindow(ObjectInfoModel& model, QWidget* parent = nullptr);

    // Shows what was picked.
    void ShowItem(const PickedItem& item, shell::R_typ* activeRoute);
    // "Query chart": the chart's objects at the picked position.
    PELVO_HOOK_SLOT(queryChart, void(const PickedItem&));
    PELVO_HOOK_SLOT(redraw, void());
    // The program's picture window for the linked picture; false when the
    // file cannot be shown. Its "Remove Picture" calls removeLink. Without
    // it the picture shows in a plain window of its own.
    PELVO_HOOK_SLOT(showPicture, bool(const std::string& file, std::function<void()> removeLink));

    ObjectInfoModel& model() { return model_; }

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void Fill();
    void Store();
    // The linked picture; a link to a file that is no picture is removed.
    void ShowPicture();
    void RemovePictureLink();
    ObjectInfoModel& model_;
    PickedItem item_;
    bool loading_ = false;
    QLineEdit* name_;
    QPlainTextEdit *summary_, *text_;
    QWidget* routeInfo_;
    QLineEdit *from_, *to_, *owner_, *tag_;
    QCheckBox *warning_, *fill_;
    QRadioButton *minutes_, *nm_;
    QSpinBox* warnValue_;
    QTimeEdit* time_;
    QPushButton *ok_, *query_, *picture_, *routeInfoButton_;
    QLabel* pictureView_ = nullptr;
};

}  // namespace userobjects::ui
