// The right-hand panel's read-outs that change form on a click.

#include "mainwindow/readout_cycles.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_controls.h"

namespace {

using mainwindow::eblvrm::EblControl;
using mainwindow::eblvrm::TypedBearing;
using mainwindow::readoutcycles::BearingForm;
using mainwindow::readoutcycles::NextBearingPanel;
using mainwindow::readoutcycles::NextCursorPanel;
using mainwindow::readoutcycles::ToggleGpsPanel;

TEST(ReadoutCycles, GpsPanelChangesBetweenItsTwoForms) {
    FakeControls c;
    c.Add("GpsPanel");
    c.Add("GpsPanelX").visible = false;
    ToggleGpsPanel(c);
    EXPECT_TRUE(c.IsVisible("GpsPanelX"));
    EXPECT_FALSE(c.IsVisible("GpsPanel"));
    ToggleGpsPanel(c);
    EXPECT_FALSE(c.IsVisible("GpsPanelX"));
    EXPECT_TRUE(c.IsVisible("GpsPanel"));
}

TEST(ReadoutCycles, CursorPanelGoesThroughItsFourFormsAndPassesOverMissingOnes) {
    FakeControls c;
    c.Add("CursorPanel");
    for (const char* n : {"CursPanelB", "CursPanelX", "CursPanelY"}) c.Add(n).visible = false;
    const auto shown = [&c] {
        std::string s;
        for (const char* n : {"CursorPanel", "CursPanelB", "CursPanelX", "CursPanelY"})
            if (c.IsVisible(n)) s += s.empty() ? n : std::string("+") + n;
        return s;
    };
    for (const char* expected : {"CursPanelB", "CursPanelX", "CursPanelY", "CursorPanel"}) {
        NextCursorPanel(c, "CursorPanel");
        EXPECT_EQ(shown(), expected);
    }
    // None shown: the plain form comes back. A form the window lacks is skipped.
    c.SetVisible("CursorPanel", false);
    NextCursorPanel(c, "CursorPanel");
    EXPECT_EQ(shown(), "CursorPanel");
    FakeControls partial;
    partial.Add("CursorPanel");
    partial.Add("CursPanelY").visible = false;
    NextCursorPanel(partial, "CursorPanel");
    EXPECT_TRUE(partial.IsVisible("CursPanelY"));
    EXPECT_FALSE(partial.IsVisible("CursorPanel"));
}

// The bearing read-out as the program has it: the plain row, the glance
// and the typed EBL and VRM with their up-down and edits.
FakeControls BearingPanels(const char* shown) {
    FakeControls c;
    for (const char* n : {"EblPanel", "BrgPanelX", "BrgPanelY"}) c.Add(n).visible = std::string(n) == shown;
    c.Add("udEBL").value = 1234;
    c.Add("edEBL").text = "123.4\xB0";
    c.Add("edVRM").text = "6.00";
    return c;
}

std::string ShownBearingForms(const FakeControls& c) {
    std::string s;
    for (const char* n : {"EblPanel", "BrgPanelX", "BrgPanelY"})
        if (c.IsVisible(n)) s += s.empty() ? n : std::string("+") + n;
    return s;
}

TEST(ReadoutCycles, BearingPanelGoesFromEachFormToTheNext) {
    struct Case {
        const char* shown;  // before the click ("" none, "EblPanel+BrgPanelX" two)
        const char* next;
        BearingForm form;
    };
    const Case cases[] = {
        {"EblPanel", "BrgPanelX", BearingForm::kGlance},
        {"BrgPanelX", "BrgPanelY", BearingForm::kTyped},
        {"BrgPanelY", "EblPanel", BearingForm::kPlain},
        {"", "BrgPanelX", BearingForm::kGlance},  // none shown counts as the plain row
    };
    for (const Case& k : cases) {
        FakeControls c = BearingPanels(k.shown);
        TypedBearing typed{12.5, 3.0, EblControl::kEdit};
        EXPECT_EQ(NextBearingPanel(c, "EblPanel", typed), k.form) << k.shown;
        EXPECT_EQ(ShownBearingForms(c), k.next) << k.shown;
    }
    // Two forms left up at once: the one on top goes on, the rest go.
    FakeControls both = BearingPanels("EblPanel");
    both.SetVisible("BrgPanelY", true);
    TypedBearing typed;
    EXPECT_EQ(NextBearingPanel(both, "EblPanel", typed), BearingForm::kPlain);
    EXPECT_EQ(ShownBearingForms(both), "EblPanel");
    // A window without the glance goes from the plain row to the typed form.
    FakeControls partial;
    partial.Add("EblPanel");
    partial.Add("BrgPanelY").visible = false;
    EXPECT_EQ(NextBearingPanel(partial, "EblPanel", typed), BearingForm::kTyped);
    EXPECT_EQ(ShownBearingForms(partial), "BrgPanelY");
}

// Only the step into the typed form starts it afresh: EBL 0.0, VRM 1 NM, the
// up-down as the control pressed last and at 0, the edits saying so.
TEST(ReadoutCycles, TheTypedBearingFormStartsFromNoughtDegreesAndOneMile) {
    FakeControls c = BearingPanels("BrgPanelX");
    TypedBearing typed{123.4, 6.0, EblControl::kEdit};
    ASSERT_EQ(NextBearingPanel(c, "EblPanel", typed), BearingForm::kTyped);
    EXPECT_DOUBLE_EQ(typed.ebl, 0.0);
    EXPECT_DOUBLE_EQ(typed.vrm, 1.0);
    EXPECT_EQ(typed.lastPressed, EblControl::kUpDown);
    EXPECT_EQ(c.Value("udEBL"), 0);
    EXPECT_EQ(c.Text("edEBL"), "0.0\xB0");
    EXPECT_EQ(c.Text("edVRM"), "1.00");

    // Leaving the typed form and going to the glance keep what was typed.
    typed = {45.0, 2.5, EblControl::kEdit};
    c.SetText("edEBL", "45.0\xB0");
    for (BearingForm expected : {BearingForm::kPlain, BearingForm::kGlance}) {
        EXPECT_EQ(NextBearingPanel(c, "EblPanel", typed), expected);
        EXPECT_DOUBLE_EQ(typed.ebl, 45.0);
        EXPECT_DOUBLE_EQ(typed.vrm, 2.5);
        EXPECT_EQ(typed.lastPressed, EblControl::kEdit);
        EXPECT_EQ(c.Text("edEBL"), "45.0\xB0");
    }
}

}  // namespace
