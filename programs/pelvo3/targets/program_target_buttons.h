#pragma once

// The target display buttons of the tool bar: "Ais", "Arpa1" and "Arpa2"
// (their side-bar twins end in "2"). Each shows or hides its kind of target
// on the chart, and the target window goes when the target it shows is of
// the kind switched off. A right click on an ARPA button makes that radar
// the active one, marked by the pair's picture; a right click on "Ais"
// opens the AIS list (the targets glue watches for it). The buttons' states
// are kept in the settings block and come back at the next start. Main
// thread only.

#include <string>

#include "mainwindow/tool_bar_buttons.h"

namespace mainwindow {
class Controls;
class MainWindow;
}  // namespace mainwindow
namespace shell {
struct SettingsRecord;
}  // namespace shell
class QWidget;

namespace pelvo3 {

struct ProgramContext;

// The picture the ARPA buttons show: the active radar's pair the selected one.
inline constexpr const char* kArpaPicture = "imageIndex";
inline constexpr int kArpaSelectedPicture = 36, kArpaPlainPicture = 19;

// The buttons in their order on the tool bar ("Ais" first), each with the
// command its click runs.
inline constexpr mainwindow::ToolButton kTargetButtons[] = {
    {"AisBtn", "Ais", "AIS targets (right button: AIS list)", "AisExecute"},
    {"Arpa1Btn", "Arpa1", "Radar 1 targets (right button: active radar)", "Arpa1Execute"},
    {"Arpa2Btn", "Arpa2", "Radar 2 targets (right button: active radar)", "Arpa2Execute"},
};

// The buttons on the top tool bar, down from the start (every target is
// drawn), with their commands "AisExecute", "Arpa1Execute" and
// "Arpa2Execute". Once; the frame gives the side bar their twins.
void BuildTargetButtons(mainwindow::MainWindow& window);

// What "AisExecute", "Arpa1Execute" or "Arpa2Execute" does after its
// button changed, for the keys that reach it through the interaction.
void TargetButtonCommand(ProgramContext& context, mainwindow::Controls& controls, const std::string& name);

// The ARPA pairs' pictures for the active radar (1 or 2).
void ShowActiveRadar(QWidget& window, bool radar1);

// The buttons' states as the settings block keeps them ("ais_btn_down",
// "arpa1_btn_down", "arpa2_btn_down"; any byte but 0 is down).
struct TargetButtonStates {
    bool ais = true;
    bool arpa1 = true;
    bool arpa2 = true;
    friend bool operator==(const TargetButtonStates&, const TargetButtonStates&) = default;
};
TargetButtonStates StoredTargetButtons(const shell::SettingsRecord& block);
void StoreTargetButtons(shell::SettingsRecord& block, const TargetButtonStates& states);

// After loading: a block that does not hold the buttons yet (a new one, or
// one saved before they were kept) starts with every target shown. True
// when it set them.
bool TakeOverTargetButtons(shell::SettingsRecord& block);

// The same for "track_btn_down" and "symb_btn_down": a block that does not
// hold the Track and Symbol buttons yet starts with both down (the stored
// tracks, symbols and lines shown). True when it set them.
bool TakeOverObjectButtons(shell::SettingsRecord& block);

// The initial state: the buttons and their twins as the block keeps them;
// each button that changed runs its command, so the targets, the target
// window and the vessel watch follow.
void RestoreTargetButtons(mainwindow::MainWindow& window, const shell::SettingsRecord& block);
// Track and Symbol with their twins as the block keeps them: set, not
// clicked, since their clicks open the track and mariner objects windows.
void RestoreObjectButtons(mainwindow::Controls& controls, const shell::SettingsRecord& block);

}  // namespace pelvo3
