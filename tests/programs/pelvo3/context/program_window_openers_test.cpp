// The windows the parts open by name: the first part that knows a name
// opens it, a part that has gone no longer answers, and a name nobody knows
// is reported as not opened.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/pelvo3/context/program_services.h"

namespace pelvo3 {
namespace {

TEST(WindowOpeners, TheFirstPartThatKnowsTheNameOpensItUntilItsHandleGoes) {
    WindowOpeners openers;
    std::vector<std::string> opened;
    auto part = [&opened](std::string own, std::string tag) {
        return [&opened, own, tag](const std::string& name) {
            if (name != own) return false;
            opened.push_back(tag);
            return true;
        };
    };
    WindowOpeners::Handle first = openers.Add(part("catalogue", "first"));
    const WindowOpeners::Handle second = openers.Add(part("catalogue", "second"));
    const WindowOpeners::Handle other = openers.Add(part("chartloader", "loader"));

    EXPECT_TRUE(openers.Open("catalogue"));
    EXPECT_TRUE(openers.Open("chartloader"));
    EXPECT_FALSE(openers.Open("nosuchwindow"));
    EXPECT_FALSE(openers.Open(""));
    EXPECT_EQ(opened, (std::vector<std::string>{"first", "loader"}));

    // The first part went: the next one that knows the name answers.
    first.reset();
    opened.clear();
    EXPECT_TRUE(openers.Open("catalogue"));
    EXPECT_EQ(opened, (std::vector<std::string>{"second"}));
    // A part added after one went is asked too.
    const WindowOpeners::Handle late = openers.Add(part("settings", "late"));
    EXPECT_TRUE(openers.Open("settings"));
}

}  // namespace
}  // namespace pelvo3
