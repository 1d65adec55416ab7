#pragma once

// The picture window: one picture (a picture linked to a user object, or a
// saved screenshot) stretched over the window, "+" and "-" to zoom, and
// "Remove Picture" for a linked picture. Pictures are read through Qt's
// image readers; a file that cannot be read is reported and shows nothing.

#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>

#include "display/picture_size.h"
#include "shell/common/hook_slots.h"

namespace display::ui {

class TObjPic : public QWidget, public shell::HookOwner {
public:
    explicit TObjPic(QWidget* parent = nullptr);

    // False with the reason ("Missing or invalid picture file!") when the file
    // cannot be read; the window keeps what it showed. The caption is the
    // file unless one is given.
    bool LoadPicture(const std::string& file, bool removable, std::string* error, const std::string& caption = {});
    void ZoomIn();
    void ZoomOut();
    PictureWindowSize WindowSize() const { return {width(), height()}; }
    // "Remove Picture": asks, then has the owner drop the link and closes.
    void RemovePicture();

    // "Remove Picture" confirmed: the link is dropped by the owner.
    PELVO_HOOK_SLOT(removeLink, void());
    // The question before removing; a message box unless replaced.
    PELVO_HOOK_SLOT(confirmRemove, bool());
    QPushButton* RemoveButton() { return remove_; }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void Place(PictureWindowSize size);

    QLabel* image_;
    QPushButton* remove_;
    QSize picture_;
};

}  // namespace display::ui
