#pragma once

// The curved EBL in the running program: the manager with the [CEBL]
// settings, the main window's curved-EBL panel (switch, mode title, course,
// turn and distance entries), the curve over the chart (layer 3), its
// handles taken by a click and dragged with the mouse, and the autopilot's
// course and turn in autopilot mode. Main thread only; the autopilot input
// reaches it through a queued call.

#include <QObject>
#include <QPointer>

#include <atomic>
#include <functional>

#include "programs/pelvo3/context/program_steps.h"
#include "routeplanning/curved_ebl.h"
#include "shell/common/hook_slots.h"

class QSpinBox;
class QLineEdit;
class QAbstractButton;
class QWidget;
namespace mainwindow {
class MainWindow;
}
namespace overlay {
struct OverlayCanvas;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramCurvedEbl : public QObject, public shell::HookOwner {
public:
    static constexpr const char* kPointer = "curved ebl";

    explicit ProgramCurvedEbl(ProgramContext& context);
    ~ProgramCurvedEbl() override;
    ProgramCurvedEbl(const ProgramCurvedEbl&) = delete;
    ProgramCurvedEbl& operator=(const ProgramCurvedEbl&) = delete;

    // After the settings were read: the manager takes [CEBL], the panel is
    // set up from it, the layer, the pointer and the autopilot hooks go in.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    routeplanning::CEBLManager& Manager() { return manager_; }
    // The overlay is to be painted again; empty: the chart overlay widget.
    PELVO_HOOK_SLOT(repaint, void());

    // The panel's handlers, by the control's name.
    void SwitchClicked(bool checked);  // ckCEBL
    void NextMode();                   // lblCEBLtop
    // The layer and the pointer.
    void DrawLayer(overlay::OverlayCanvas& c);
    bool Click(int x, int y);
    bool Move(int x, int y);

private:
    void SetUpPanel();
    void ShowMode();
    void UpDownChanged(int which, int position);
    void Typed(int which);
    void StoreSettings();
    void Repaint();
    void InstallHooks();
    void RemoveHooks();
    bool AutopilotSourceUsable() const;

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    routeplanning::CEBLManager manager_;
    QPointer<QWidget> panel_;
    QPointer<QAbstractButton> switch_, title_;
    QPointer<QSpinBox> upDown_[3];
    QPointer<QLineEdit> edit_[3];
    qint64 lastEditTime_ = 0;  // ms, the last typed entry
    bool settingUp_ = false;
    // Read by the autopilot input, which may run on another thread.
    std::atomic<bool> followsAutopilot_{false};
    bool hooksInstalled_ = false;
};

}  // namespace pelvo3
