#pragma once

// Language targets without widgets: texts by window, control, kind and
// index, lists as vectors. A target exists once the test adds it, or, with
// everything(), once anything is written to it.

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "mainwindow/language/text_targets.h"

class FakeTextTargets : public language::TextTargets {
public:
    using Key = std::tuple<std::string, std::string, language::TextKind, int>;
    struct List {
        std::vector<std::string> items;
        int selected = -1;
    };

    FakeTextTargets& everything() {
        createOnWrite_ = true;
        return *this;
    }

    void Put(std::string_view window, std::string_view control, language::TextKind kind, std::string text,
             int index = 0) {
        texts_[{std::string(window), std::string(control), kind, index}] = std::move(text);
    }
    List& AddList(std::string_view window, std::string_view control, std::vector<std::string> items = {},
                  int selected = -1) {
        return lists_[{std::string(window), std::string(control)}] = List{std::move(items), selected};
    }
    const List* FindList(std::string_view window, std::string_view control) const {
        const auto it = lists_.find({std::string(window), std::string(control)});
        return it == lists_.end() ? nullptr : &it->second;
    }
    std::string Text(std::string_view window, std::string_view control, language::TextKind kind, int index = 0) const {
        return Get({window, control, kind, index}).value_or("<none>");
    }
    void Show(std::string window) { shown_[window] = true; }
    int height(std::string_view control) const {
        const auto it = heights_.find(std::string(control));
        return it == heights_.end() ? 0 : it->second;
    }
    const std::map<Key, std::string>& texts() const { return texts_; }
    const std::map<std::pair<std::string, std::string>, List>& lists() const { return lists_; }

    std::optional<std::string> Get(const language::TextRef& ref) const override {
        if (ref.kind == language::TextKind::kItem) {
            const List* list = FindList(ref.window, ref.control);
            if (!list || ref.index < 0 || ref.index >= static_cast<int>(list->items.size())) return std::nullopt;
            return list->items[static_cast<std::size_t>(ref.index)];
        }
        const auto it = texts_.find(KeyOf(ref));
        if (it == texts_.end()) return std::nullopt;
        return it->second;
    }
    void Set(const language::TextRef& ref, std::string_view text) override {
        if (ref.kind == language::TextKind::kItem) {
            List* list = MutableList(ref.window, ref.control);
            if (list && ref.index >= 0 && ref.index < static_cast<int>(list->items.size()))
                list->items[static_cast<std::size_t>(ref.index)] = std::string(text);
            return;
        }
        const auto it = texts_.find(KeyOf(ref));
        if (it != texts_.end())
            it->second = std::string(text);
        else if (createOnWrite_)
            texts_[KeyOf(ref)] = std::string(text);
    }
    int ItemCount(std::string_view window, std::string_view control) const override {
        const List* list = FindList(window, control);
        return list ? static_cast<int>(list->items.size()) : 0;
    }
    void ClearItems(std::string_view window, std::string_view control) override {
        if (List* list = MutableList(window, control)) {
            list->items.clear();
            list->selected = -1;
        }
    }
    void AddItem(std::string_view window, std::string_view control, std::string_view text) override {
        if (List* list = MutableList(window, control)) list->items.emplace_back(text);
    }
    int SelectedIndex(std::string_view window, std::string_view control) const override {
        const List* list = FindList(window, control);
        return list ? list->selected : -1;
    }
    void SetSelectedIndex(std::string_view window, std::string_view control, int index) override {
        if (List* list = MutableList(window, control))
            list->selected = index >= 0 && index < static_cast<int>(list->items.size()) ? index : -1;
    }
    bool IsShown(std::string_view window) const override {
        const auto it = shown_.find(std::string(window));
        return it != shown_.end() && it->second;
    }
    void SetHeight(std::string_view, std::string_view control, int pixels) override {
        heights_[std::string(control)] = pixels;
    }

private:
    static Key KeyOf(const language::TextRef& ref) {
        return {std::string(ref.window), std::string(ref.control), ref.kind, ref.index};
    }
    List* MutableList(std::string_view window, std::string_view control) {
        const auto it = lists_.find({std::string(window), std::string(control)});
        if (it != lists_.end()) return &it->second;
        if (!createOnWrite_) return nullptr;
        return &lists_[{std::string(window), std::string(control)}];
    }

    std::map<Key, std::string> texts_;
    std::map<std::pair<std::string, std::string>, List> lists_;
    std::map<std::string, bool> shown_;
    std::map<std::string, int> heights_;
    bool createOnWrite_ = false;
};
