#include "programs/pelvo3/frame/program_wiring.h"

#include <QSaveFile>

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <typeinfo>

#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"
#include "shell/common/hook_slots.h"

namespace pelvo3 {

void WiringReport::Add(std::string_view group, std::string_view member, bool bound) {
    Slot slot;
    slot.name.append(group).append(".").append(member);
    slot.bound = bound;
    slots_.push_back(std::move(slot));
}

bool WiringReport::Write(const std::filesystem::path& file) const {
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    for (const Slot& slot : slots_) {
        const std::string line = slot.name + (slot.bound ? " bound\n" : " unbound\n");
        out.write(line.data(), static_cast<qint64>(line.size()));
    }
    return out.commit();
}

namespace {

// The class's own name, without its namespaces.
std::string ClassName(const std::type_info& type) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                           &std::free);
    std::string full = status == 0 && name ? name.get() : type.name();
    const auto colons = full.rfind("::");
    return colons == std::string::npos ? full : full.substr(colons + 2);
}

}  // namespace

void ReportHookOwners(WiringReport& report) {
    std::map<std::pair<std::string, std::string>, bool> found;
    shell::HookOwner::ForEachOwner([&found](const shell::HookOwner& owner) {
        const std::string group = ClassName(typeid(owner));
        owner.VisitHookSlots([&found, &group](const char* name, bool set) {
            const auto [it, fresh] = found.try_emplace({group, name}, set);
            if (!fresh) it->second = it->second && set;
        });
        owner.VisitHookStructs([&found](const char* group, const char* name, bool set) {
            const auto [it, fresh] = found.try_emplace({group, name}, set);
            if (!fresh) it->second = it->second && set;
        });
    });
    for (const auto& [name, bound] : found) report.Add(name.first, name.second, bound);
}

void ReportRegistries(const mainwindow::MainWindow& window, WiringReport& report) {
    const mainwindow::CommandRegistry& commands = window.Commands();
    std::set<std::string, std::less<>> asked;
    for (const auto names : {interaction::KeyCommandNames(), interaction::FunctionKeyCommandNames()})
        for (const std::string_view name : names) asked.emplace(name);
    for (const std::string& name : window.ClickCommands()) asked.insert(name);
    for (const std::string& name : asked) report.Add("Command", name, commands.Has(name));

    const mainwindow::WindowRegistry& windows = window.Windows();
    std::set<std::string, std::less<>> names;
    for (const std::string_view name : mainwindow::windowname::kAll) names.emplace(name);
    for (const std::string& name : windows.UnknownAsked()) names.insert(name);
    for (const std::string& name : names) report.Add("Window", name, windows.IsRegistered(name));
}

}  // namespace pelvo3
