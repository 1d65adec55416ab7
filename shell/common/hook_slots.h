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
//
// A window, panel or program part that is made once and never copied
// declares each hook as a slot where it stands instead, and derives from
// HookOwner:
//
//   class MyWindow : public QWidget, public shell::HookOwner {
//       // Asked before the window shows.
//       PELVO_HOOK_SLOT(beforeShow, void());
//   };
//
// A slot is a plain std::function with a name beside it that tells its
// owner where it is; every owner alive is listed in one place, so the
// wiring report walks the windows and parts of the running program without
// a second list. A test seam, set only by tests, stays a plain std::function.
//
// A hook struct (PELVO_HOOK_MEMBERS) the owner keeps as a member is named
// with PELVO_HOOK_STRUCT(member) after it: its hooks are the owner's slots.
// A struct the owner does not keep but lives as long as it (a program-wide
// one, or the struct of a logic class a program part holds and binds) goes
// into the same walk under its own name:
//
//   ReportHooks("MonitorHooks", monitor_.hooks);
//
// Its hooks then read "<group>.<hook>", and a group reported by more than
// one owner is bound only where every one has it.

#include <algorithm>
#include <functional>
#include <mutex>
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

// An object whose hooks are slots. Every owner alive is in one list (any
// thread may make or destroy one).
class HookOwner {
public:
    using Visit = std::function<void(const char* name, bool set)>;

    // visit(name, set) for every slot of this object, in declaration order.
    void VisitHookSlots(const Visit& visit) const {
        for (const Slot& slot : slots_) slot.visit(slot.name, slot.hook, visit);
    }
    using VisitGroup = std::function<void(const char* group, const char* name, bool set)>;
    // visit(group, name, set) for every hook of the structs this object reports.
    void VisitHookStructs(const VisitGroup& visit) const {
        for (const Group& group : groups_)
            group.each(group.hooks, [&](const char* name, bool set) { visit(group.name, name, set); });
    }
    // Puts a hook struct with ForEachHook in the walk under group; the
    // struct must live as long as this object.
    template <class Hooks>
    void ReportHooks(const char* group, const Hooks& hooks) {
        groups_.push_back({group, &hooks, [](const void* struct_, const Visit& visit) {
                               static_cast<const Hooks*>(struct_)->ForEachHook(visit);
                           }});
    }
    // visit(owner) for every owner alive, in the order they were made.
    // Owners made or destroyed by visit itself are not seen this time.
    static void ForEachOwner(const std::function<void(const HookOwner&)>& visit) {
        std::vector<const HookOwner*> owners;
        {
            const std::lock_guard lock(Live().mutex);
            owners = Live().owners;
        }
        for (const HookOwner* owner : owners)
            if (IsAlive(owner)) visit(*owner);
    }

protected:
    HookOwner() {
        const std::lock_guard lock(Live().mutex);
        Live().owners.push_back(this);
    }
    virtual ~HookOwner() {
        const std::lock_guard lock(Live().mutex);
        auto& owners = Live().owners;
        owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
    }
    HookOwner(const HookOwner&) = delete;
    HookOwner& operator=(const HookOwner&) = delete;

private:
    friend class HookSlotName;
    friend class HookStructName;
    // One slot, or a hook struct of several (its name unused).
    struct Slot {
        const char* name;
        const void* hook;
        void (*visit)(const char* name, const void* hook, const Visit& visit);
    };
    struct Group {
        const char* name;
        const void* hooks;
        void (*each)(const void* hooks, const Visit& visit);
    };
    struct Owners {
        std::mutex mutex;
        std::vector<const HookOwner*> owners;
    };
    static Owners& Live() {
        static Owners live;
        return live;
    }
    static bool IsAlive(const HookOwner* owner) {
        const std::lock_guard lock(Live().mutex);
        const auto& owners = Live().owners;
        return std::find(owners.begin(), owners.end(), owner) != owners.end();
    }

    std::vector<Slot> slots_;
    std::vector<Group> groups_;
};

// Names the std::function declared just before it to its owner.
class HookSlotName {
public:
    template <class Signature>
    HookSlotName(HookOwner* owner, const char* name, const std::function<Signature>* hook) {
        owner->slots_.push_back({name, hook, [](const char* slotName, const void* slot, const HookOwner::Visit& visit) {
                                     visit(slotName,
                                           static_cast<bool>(*static_cast<const std::function<Signature>*>(slot)));
                                 }});
    }
    HookSlotName(const HookSlotName&) = delete;
    HookSlotName& operator=(const HookSlotName&) = delete;
};

// Names the hook struct (PELVO_HOOK_MEMBERS) declared before it to its
// owner: each of its hooks is one of the owner's slots.
class HookStructName {
public:
    template <class Hooks>
    HookStructName(HookOwner* owner, const Hooks* hooks) {
        owner->slots_.push_back({"", hooks, [](const char*, const void* hooks, const HookOwner::Visit& visit) {
                                     static_cast<const Hooks*>(hooks)->ForEachHook(visit);
                                 }});
    }
    HookStructName(const HookStructName&) = delete;
    HookStructName& operator=(const HookStructName&) = delete;
};

}  // namespace shell

#define PELVO_HOOK_SLOT(name, ...) \
    std::function<__VA_ARGS__> name; \
    ::shell::HookSlotName name##SlotName_{this, #name, &name}

#define PELVO_HOOK_STRUCT(member) ::shell::HookStructName member##StructName_{this, &member}
