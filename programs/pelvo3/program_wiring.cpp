#include "programs/pelvo3/program_wiring.h"

#include <QSaveFile>

#include <algorithm>
#include <set>

#include "interaction/function_keys.h"
#include "interaction/key_handler.h"
#include "mainwindow/main_window.h"
#include "mainwindow/window_names.h"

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
