#include "shell/common/hook_slots.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Panel : public shell::HookOwner {
public:
    PELVO_HOOK_SLOT(changed, void());
    PELVO_HOOK_SLOT(label, std::string(int row));
    // Test seam: outside the report.
    std::function<void()> seam;
};

#define TEST_WINDOW_HOOKS(HOOK) HOOK(shown, void(bool)) HOOK(caption, std::string())
struct WindowHooks {
    PELVO_HOOK_MEMBERS(TEST_WINDOW_HOOKS)
};

// A window given its hooks by value, with a slot of its own besides.
class Window : public shell::HookOwner {
public:
    explicit Window(WindowHooks hooks) : hooks_(std::move(hooks)) {}
    PELVO_HOOK_SLOT(closed, void());
    void SetHooks(WindowHooks hooks) { hooks_ = std::move(hooks); }

private:
    WindowHooks hooks_;
    PELVO_HOOK_STRUCT(hooks_);
};

std::vector<std::string> Report(const shell::HookOwner& owner) {
    std::vector<std::string> lines;
    owner.VisitHookSlots([&lines](const char* name, bool set) { lines.push_back(std::string(name) + (set ? "+" : "-")); });
    return lines;
}

#define TEST_STEPS(HOOK) HOOK(start, void()) HOOK(stop, void(int reason))
struct Steps {
    PELVO_HOOK_MEMBERS(TEST_STEPS)
};

class Part : public shell::HookOwner {
public:
    explicit Part(const Steps& steps) { ReportHooks("Steps", steps); }
};

bool Alive(const shell::HookOwner* wanted) {
    bool found = false;
    shell::HookOwner::ForEachOwner([&](const shell::HookOwner& owner) { found = found || &owner == wanted; });
    return found;
}

// Each slot names itself in declaration order and says whether it is set;
// a plain std::function beside them is not a slot.
TEST(HookSlots, AnOwnerReportsItsSlotsInOrderWithTheirState) {
    Panel panel;
    EXPECT_EQ(Report(panel), (std::vector<std::string>{"changed-", "label-"}));
    panel.label = [](int row) { return std::to_string(row); };
    panel.seam = [] {};
    EXPECT_EQ(Report(panel), (std::vector<std::string>{"changed-", "label+"}));
    EXPECT_EQ(panel.label(7), "7");
    panel.label = nullptr;
    EXPECT_EQ(Report(panel), (std::vector<std::string>{"changed-", "label-"}));
}

// The hooks of a struct the owner keeps are its slots, in their places, and
// follow the struct's own state after it is replaced.
TEST(HookSlots, AHookStructKeptByTheOwnerIsReportedAsItsSlots) {
    WindowHooks hooks;
    hooks.caption = [] { return std::string("Weather"); };
    Window window(std::move(hooks));
    EXPECT_EQ(Report(window), (std::vector<std::string>{"closed-", "shown-", "caption+"}));
    WindowHooks other;
    other.shown = [](bool) {};
    window.SetHooks(std::move(other));
    window.closed = [] {};
    EXPECT_EQ(Report(window), (std::vector<std::string>{"closed+", "shown+", "caption-"}));
}

// A struct an owner reports is read live, under its group, beside the
// owner's own slots.
TEST(HookSlots, AReportedStructIsReadWhenTheOwnerIsWalked) {
    Steps steps;
    const Part part(steps);
    const auto walk = [&part] {
        std::vector<std::string> lines;
        part.VisitHookStructs([&lines](const char* group, const char* name, bool set) {
            lines.push_back(std::string(group) + "." + name + (set ? "+" : "-"));
        });
        return lines;
    };
    EXPECT_EQ(walk(), (std::vector<std::string>{"Steps.start-", "Steps.stop-"}));
    steps.stop = [](int) {};
    EXPECT_EQ(walk(), (std::vector<std::string>{"Steps.start-", "Steps.stop+"}));
    EXPECT_TRUE(Report(part).empty());
}

TEST(HookSlots, EveryOwnerAliveIsListedUntilItGoes) {
    auto first = std::make_unique<Panel>();
    const Panel second;
    const shell::HookOwner* gone = first.get();
    EXPECT_TRUE(Alive(gone));
    EXPECT_TRUE(Alive(&second));
    first.reset();
    EXPECT_FALSE(Alive(gone));
    EXPECT_TRUE(Alive(&second));
}

}  // namespace
