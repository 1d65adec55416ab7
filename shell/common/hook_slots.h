#pragma once

// Hook structs that can say which of their hooks nobody set. A struct names
// its hooks once, in a list macro, which makes both the members and
// ForEachHook, so no second list of names has to be kept in step:
//
//   #define PELVO_MY_STEPS(HOOK) HOOK(start, void()) HOOK(stop, void(int reason))
//   struct MySteps {
//       PELVO_HOOK_MEMBERS(PELVO_MY_STEPS)
//   };
//
// ForEachHook(visit) calls visit(name, set) for every hook in its order;
// the wiring report of the program reads it.

#include <functional>
#include <string>
#include <vector>

#define PELVO_HOOK_DECLARE(name, ...) std::function<__VA_ARGS__> name;
#define PELVO_HOOK_VISIT(name, ...) visit(#name, static_cast<bool>(name));
#define PELVO_HOOK_MEMBERS(LIST)                    \
    LIST(PELVO_HOOK_DECLARE)                        \
    template <class Visit>                          \
    void ForEachHook(Visit&& visit) const {         \
        LIST(PELVO_HOOK_VISIT)                      \
    }

namespace shell {

// The names of the hooks left empty, in their order.
template <class Hooks>
std::vector<std::string> UnsetHooks(const Hooks& hooks) {
    std::vector<std::string> unset;
    hooks.ForEachHook([&unset](const char* name, bool set) {
        if (!set) unset.emplace_back(name);
    });
    return unset;
}

}  // namespace shell
