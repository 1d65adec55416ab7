#include "mainwindow/command_registry.h"

#include <exception>

bool CommandRegistry::Register(std::string name, CommandHandler handler) {
    if (name.empty() || !handler) return false;
    return handlers_.emplace(std::move(name), handler).second;
}

bool CommandRegistry::Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

bool CommandRegistry::Run(std::string_view name, ProgramContext& context, Controls& controls) {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    try {
        it->second(context, controls);
        return true;
    } catch (const std::exception& e) {
        ++failures_.standard;
        failures_.last = std::string(name) + ": " + e.what();
    } catch (...) {
        ++failures_.other;
        failures_.last = std::string(name) + ": unknown exception";
    }
    return false;
}

std::vector<std::string> CommandRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(handlers_.size());
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    return names;
}
