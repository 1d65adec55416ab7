#pragma once

// Controls without widgets for the command handlers' tests: a control exists
// once the test adds it and keeps what it is given; like the window, a name
// it does not have reads as nothing and takes no change.

#include <map>
#include <string>
#include <string_view>

#include "mainwindow/controls.h"

class FakeControls : public mainwindow::Controls {
public:
    struct Control {
        bool checked = false;
        bool visible = true;
        bool enabled = true;
        std::string text;
        int value = 0;
    };

    Control& Add(std::string_view name) { return Add(name, Control()); }
    Control& Add(std::string_view name, Control control) {
        return controls_.insert_or_assign(std::string(name), std::move(control)).first->second;
    }
    const Control* Get(std::string_view name) const {
        const auto it = controls_.find(name);
        return it == controls_.end() ? nullptr : &it->second;
    }

    bool Has(std::string_view name) const override { return Get(name) != nullptr; }
    bool IsChecked(std::string_view name) const override { return Read(name).checked; }
    void SetChecked(std::string_view name, bool checked) override { Write(name).checked = checked; }
    bool IsVisible(std::string_view name) const override { return Has(name) && Read(name).visible; }
    void SetVisible(std::string_view name, bool visible) override { Write(name).visible = visible; }
    bool IsEnabled(std::string_view name) const override { return Has(name) && Read(name).enabled; }
    void SetEnabled(std::string_view name, bool enabled) override { Write(name).enabled = enabled; }
    std::string Text(std::string_view name) const override { return Read(name).text; }
    void SetText(std::string_view name, std::string_view text) override { Write(name).text = text; }
    int Value(std::string_view name) const override { return Read(name).value; }
    void SetValue(std::string_view name, int value) override { Write(name).value = value; }

private:
    const Control& Read(std::string_view name) const {
        static const Control none{};
        const Control* c = Get(name);
        return c ? *c : none;
    }
    // Changes to a name the window does not have land here and are lost.
    Control& Write(std::string_view name) {
        const auto it = controls_.find(name);
        if (it != controls_.end()) return it->second;
        discarded_ = Control{};
        return discarded_;
    }

    std::map<std::string, Control, std::less<>> controls_;
    Control discarded_;
};
