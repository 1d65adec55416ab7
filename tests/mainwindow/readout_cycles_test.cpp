// The right-hand panel's read-outs that change form on a click.

#include "mainwindow/readout_cycles.h"

#include <gtest/gtest.h>

#include <string>

#include "fake_controls.h"

namespace {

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

}  // namespace
