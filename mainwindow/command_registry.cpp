#include "mainwindow/command_registry.h"

namespace mainwindow {

bool CommandRegistry::Register(std::string name, CommandHandler handler) {
    if (name.empty() || !handler) return false;
    return handlers_.emplace(std::move(name), handler).second;
}

bool CommandRegistry::Has(std::string_view name) const { return handlers_.find(name) != handlers_.end(); }

bool CommandRegistry::Run(std::string_view name, pelvo3::ProgramContext& context, Controls& controls) {
    const auto it = handlers_.find(name);
    if (it == handlers_.end()) return false;
    try {
        it->second(context, controls);
        return true;
    } catch (...) {
        // The command's edge: the handler ends, the program goes on.
        const win::CaughtFailure failure = win::CurrentFailure();
        failureCounts_.Add(failure.kind);
        lastFailure_ = std::string(name) + ": " + failure.what;
    }
    return false;
}

CommandRegistry::Failures CommandRegistry::failures() const {
    const uint64_t other = failureCounts_.Count(win::FailureKind::Other);
    return {failureCounts_.Total() - other, other, lastFailure_};
}

std::vector<std::string> CommandRegistry::Names() const {
    std::vector<std::string> names;
    names.reserve(handlers_.size());
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    return names;
}

}  // namespace mainwindow
