#include "mainwindow/readout_cycles.h"

#include <array>

#include "mainwindow/commands/side_panels.h"
#include "mainwindow/controls.h"

namespace mainwindow::readoutcycles {

void ToggleGpsPanel(Controls& controls) {
    const bool large = !controls.IsVisible("GpsPanelX");
    controls.SetVisible("GpsPanelX", large);
    controls.SetVisible("GpsPanel", !large);
}

void NextCursorPanel(Controls& controls, std::string_view plainPanel) {
    const std::array<std::string_view, 4> forms = {plainPanel, "CursPanelB", "CursPanelX", "CursPanelY"};
    std::size_t shown = forms.size();
    for (std::size_t i = 0; i < forms.size() && shown == forms.size(); ++i)
        if (controls.IsVisible(forms[i])) shown = i;
    const int count = static_cast<int>(forms.size());
    const auto next =
        shown == forms.size() ? 0 : static_cast<std::size_t>(sidepanels::NextLayout(static_cast<int>(shown), count));
    // A form the window lacks is passed over.
    std::size_t at = next;
    for (std::size_t tries = 0; tries < forms.size() && !controls.Has(forms[at]); ++tries) at = (at + 1) % forms.size();
    for (std::size_t i = 0; i < forms.size(); ++i) controls.SetVisible(forms[i], i == at);
}

BearingForm NextBearingPanel(Controls& controls, std::string_view plainPanel, eblvrm::TypedBearing& typed) {
    const std::array<std::string_view, 3> forms = {plainPanel, "BrgPanelX", "BrgPanelY"};
    // The form on top: the typed one, else the glance, else the plain row.
    std::size_t shown = 0;
    for (std::size_t i = forms.size(); i-- > 1 && shown == 0;)
        if (controls.IsVisible(forms[i])) shown = i;
    std::size_t at =
        static_cast<std::size_t>(sidepanels::NextLayout(static_cast<int>(shown), static_cast<int>(forms.size())));
    for (std::size_t tries = 0; tries < forms.size() && !controls.Has(forms[at]); ++tries) at = (at + 1) % forms.size();
    for (std::size_t i = 0; i < forms.size(); ++i) controls.SetVisible(forms[i], i == at);
    const auto form = static_cast<BearingForm>(at);
    if (form == BearingForm::kTyped && shown != at) {
        typed = eblvrm::TypedBearing{0.0, 1.0, eblvrm::EblControl::kUpDown};
        controls.SetValue("udEBL", 0);
        controls.SetText("edEBL", "0.0\xB0");
        controls.SetText("edVRM", "1.00");
    }
    return form;
}

}  // namespace mainwindow::readoutcycles
