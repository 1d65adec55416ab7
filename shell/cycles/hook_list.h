#pragma once

// Work the program's parts hand to one of its steps (the one-second cycle,
// the start of the chart side, the stop...): the hooks run in the order of
// their ranks, those of one rank in the order they were added, and all of
// them stop together when the program ends. A hook added without a rank
// runs after every ranked one. A part holds its hook by a `ListedHook`,
// which takes it off the list when the part stops or goes, whichever of
// the two lives longer.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cycles {

class HookList {
public:
    using Hook = std::function<void()>;

    // The rank of hooks added without one: after all ranked hooks.
    static constexpr int kLast = 1 << 30;

    HookList();

    // Adds a hook after every hook of its rank or a lower one; its id, or 0
    // when the list has stopped (or the hook is empty).
    int32_t Add(int rank, std::string name, Hook hook);
    int32_t Add(std::string name, Hook hook) { return Add(kLast, std::move(name), std::move(hook)); }
    // Takes a hook off the list; false when it was not on it.
    bool Remove(int32_t id);
    // Every hook in order. A hook added while the list runs first runs the
    // next time; one removed while it runs is not called.
    void Run();
    // The program ends: no hook runs again and none is added.
    void Stop();
    bool Stopped() const;
    // The hooks' names, in the order they run.
    std::vector<std::string> Names() const;

private:
    friend class ListedHook;
    struct Entry {
        int32_t id;
        int rank;
        std::string name;
        Hook hook;
    };
    struct List {
        std::vector<Entry> entries;
        int32_t nextId = 1;
        bool stopped = false;
    };
    std::shared_ptr<List> list_;
};

// One part's hook on the list.
class ListedHook {
public:
    ListedHook() = default;
    ~ListedHook() { Detach(); }
    ListedHook(const ListedHook&) = delete;
    ListedHook& operator=(const ListedHook&) = delete;

    // Puts the hook on the list (in place of one attached before).
    void Attach(HookList& hooks, std::string name, HookList::Hook hook) {
        Attach(hooks, HookList::kLast, std::move(name), std::move(hook));
    }
    void Attach(HookList& hooks, int rank, std::string name, HookList::Hook hook);
    // Takes it off; nothing when it is not on a list or the list has gone.
    void Detach();
    bool Attached() const;

private:
    std::weak_ptr<HookList::List> list_;
    int32_t id_ = 0;
};

}  // namespace cycles
