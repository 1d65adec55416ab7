#pragma once

// The numeric edit rule of the main window's edits.

#include <chrono>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace mainwindow::commands {

// A number typed into an edit: the units named go, then the blanks around;
// empty, a leading separator or a trailing comma is not complete yet (no
// value); either separator is the decimal point, on every locale. Not a
// number, or not finite: no value.
std::optional<double> ReadTypedNumber(std::string text, std::initializer_list<std::string_view> units = {});

// While the mariner types into a numeric edit, a change of its up-down does
// not rewrite the edits: only when more than 800 ms have passed since the
// last key; 2 s after the last key the edits show their values again.
class EditHoldOff {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kRewriteAfter{800};
    static constexpr std::chrono::milliseconds kRefreshAfter{2000};

    void KeyReleased(Clock::time_point now) { lastKey_ = now; }
    bool MayRewrite(Clock::time_point now) const { return !lastKey_ || now - *lastKey_ > kRewriteAfter; }

private:
    std::optional<Clock::time_point> lastKey_;
};

}  // namespace mainwindow::commands
