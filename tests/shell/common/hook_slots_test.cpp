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

std::vector<std::string> Report(const shell::HookOwner& owner) {
    std::vector<std::string> lines;
    owner.VisitHookSlots([&lines](const char* name, bool set) { lines.push_back(std::string(name) + (set ? "+" : "-")); });
    return lines;
}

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
