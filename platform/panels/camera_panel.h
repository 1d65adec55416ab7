#pragma once

// The camera control of the bridge console, as the main cycle polls it:
// switched on and off, its state and error number, its field of view (pan
// and tilt), and what the chart tells it (distance, bearing and heading of
// the aim point, the names of what it aims at, a pan reset). A machine
// without the console's library has no camera: Present() is false and
// every call does nothing. Tests put a fake in its place.

#include <string>

namespace panels {

class PanelLibraries;

class CameraPanel {
public:
    virtual ~CameraPanel() = default;
    // The library steers a camera (its command entry is there).
    virtual bool Present() const = 0;
    virtual void PutCommand(int command) = 0;  // 1 on, 2 off
    virtual int Status() = 0;                  // 2 and up running, above 16 an error
    virtual int Error() = 0;
    // Above 0 when text holds the field of view, pan and tilt.
    virtual int FieldOfView(std::string& text) = 0;
    virtual void PutAim(const std::string& text) = 0;      // "%04X%04X%04XT"
    virtual void PutObjectName(const std::string& text) = 0;  // at most 40 characters
    virtual void ResetPan() = 0;
};

// The camera of the program's loaded console libraries.
class LibraryCameraPanel : public CameraPanel {
public:
    explicit LibraryCameraPanel(const PanelLibraries& libraries) : libraries_(libraries) {}
    bool Present() const override;
    void PutCommand(int command) override;
    int Status() override;
    int Error() override;
    int FieldOfView(std::string& text) override;
    void PutAim(const std::string& text) override;
    void PutObjectName(const std::string& text) override;
    void ResetPan() override;

private:
    const PanelLibraries& libraries_;
};

}  // namespace panels
