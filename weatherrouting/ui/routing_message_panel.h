#pragma once

// The message panel over the chart area as the weather routing uses it:
// one or two lines, "OK" or "Yes"/"No", closing itself after its seconds.
// A question that runs out counts as "No".

#include <QFrame>
#include <functional>
#include <string>

#include "shell/common/hook_slots.h"

class QLabel;
class QPushButton;

namespace SWRouting::ui {

class RoutingMessagePanel : public QFrame, public shell::HookOwner {
public:
    explicit RoutingMessagePanel(QWidget* chartArea);

    // kind 0 a message ("OK"), 2 a routing question ("Yes" runs onYes).
    void Show(const std::string& line1, const std::string& line2, int kind, int seconds);
    bool IsShown() const { return isVisible(); }
    int Kind() const { return kind_; }
    std::string Line1() const;
    std::string Line2() const;
    // One second of the countdown; hides the panel at 0.
    void Tick();
    void PressYes();
    void PressNo();

    PELVO_HOOK_SLOT(onYes, void());

private:
    QLabel *line1_ = nullptr, *line2_ = nullptr;
    QPushButton *yes_ = nullptr, *no_ = nullptr;
    int kind_ = 0;
    int countdown_ = 0;
};

}  // namespace SWRouting::ui
