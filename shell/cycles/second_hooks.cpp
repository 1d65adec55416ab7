#include "shell/cycles/second_hooks.h"

#include <algorithm>

namespace cycles {

namespace {

template <class Entries>
auto FindEntry(Entries& entries, int32_t id) {
    return std::find_if(entries.begin(), entries.end(), [id](const auto& e) { return e.id == id; });
}

}  // namespace

SecondHooks::SecondHooks() : list_(std::make_shared<List>()) {}

int32_t SecondHooks::Add(std::string name, Hook hook) {
    if (list_->stopped || !hook) return 0;
    const int32_t id = list_->nextId++;
    list_->entries.push_back({id, std::move(name), std::move(hook)});
    return id;
}

bool SecondHooks::Remove(int32_t id) {
    auto& entries = list_->entries;
    const auto it = FindEntry(entries, id);
    if (it == entries.end()) return false;
    entries.erase(it);
    return true;
}

void SecondHooks::Run() {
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

void SecondHooks::Stop() {
    list_->stopped = true;
    list_->entries.clear();
}

bool SecondHooks::Stopped() const { return list_->stopped; }

std::vector<std::string> SecondHooks::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : list_->entries) names.push_back(e.name);
    return names;
}

void SecondHook::Attach(SecondHooks& hooks, std::string name, SecondHooks::Hook hook) {
    Detach();
    id_ = hooks.Add(std::move(name), std::move(hook));
    if (id_ != 0) list_ = hooks.list_;
}

void SecondHook::Detach() {
    if (const auto list = list_.lock()) {
        auto& entries = list->entries;
        const auto it = FindEntry(entries, id_);
        if (it != entries.end()) entries.erase(it);
    }
    list_.reset();
    id_ = 0;
}

bool SecondHook::Attached() const {
    const auto list = list_.lock();
    return list && FindEntry(list->entries, id_) != list->entries.end();
}

}  // namespace cycles
