#include "platform/panels/camera_panel.h"

#include "platform/panels/panel_libraries.h"

namespace panels {

bool LibraryCameraPanel::Present() const { return libraries_.hasCamera(); }
void LibraryCameraPanel::PutCommand(int command) { libraries_.CameraPutCmd(command); }
int LibraryCameraPanel::Status() { return libraries_.CameraStatus(); }
int LibraryCameraPanel::Error() { return libraries_.CameraError(); }
int LibraryCameraPanel::FieldOfView(std::string& text) { return libraries_.CameraFieldOfView(text); }
void LibraryCameraPanel::PutAim(const std::string& text) { libraries_.CameraPutTP(text); }
void LibraryCameraPanel::PutObjectName(const std::string& text) { libraries_.CameraPutCurObj(text); }
void LibraryCameraPanel::ResetPan() { libraries_.CameraSetResetPan(1); }

}  // namespace panels
