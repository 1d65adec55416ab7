#include "shell/cycles/hook_list.h"

#include <algorithm>

namespace cycles {

namespace {

template <class Entries>
auto FindEntry(Entries& entries, int32_t id) {
    return std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
}

}  // namespace

HookList::HookList() : list_(std::make_shared<List>()) {}

int32_t HookList::Add(int rank, std::string name, Hook hook) {
    if (list_->stopped || !hook) return 0;
    const int32_t id = list_->nextId++;
    auto& entries = list_->entries;
    const auto after = std::find_if(entries.begin(), entries.end(), [rank](const Entry& e) { return e.rank > rank; });
    entries.insert(after, {id, rank, std::move(name), std::move(hook)});
    return id;
}

bool HookList::Remove(int32_t id) {
    auto& entries = list_->entries;
    const auto it = FindEntry(entries, id);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

void HookList::Run() {
    // The ids of this second: a hook may add or remove hooks while it runs.
    std::vector<int32_t> ids;
    ids.reserve(list_->entries.size());
    for (const Entry& e : list_->entries) ids.push_back(e.id);
    for (int32_t id : ids) {
        if (list_->stopped) return;
        const auto it = FindEntry(list_->entries, id);
        if (it == list_->entries.end()) continue;
        // A copy: the hook may take itself off the list.
        const Hook hook = it->hook;
        hook();
    }
}

void HookList::Stop() {
    list_->stopped = true;
    list_->entries.clear();
}

bool HookList::Stopped() const { return list_->stopped; }

std::vector<std::string> HookList::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : list_->entries) names.push_back(e.name);
    return names;
}

void ListedHook::Attach(HookList& hooks, int rank, std::string name, HookList::Hook hook) {
    Detach();
    id_ = hooks.Add(rank, std::move(name), std::move(hook));
    if (id_ != 0) list_ = hooks.list_;
}

void ListedHook::Detach() {
    if (const auto list = list_.lock()) {
        auto& entries = list->entries;
        const auto it = FindEntry(entries, id_);
        if (it != entries.end()) entries.erase(it);
    }
    list_.reset();
    id_ = 0;
}

bool ListedHook::Attached() const {
    const auto list = list_.lock();
    return list && FindEntry(list->entries, id_) != list->entries.end();
}

}  // namespace cycles
