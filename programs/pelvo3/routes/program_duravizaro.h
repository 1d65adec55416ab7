#pragma once

// The DurAvizaro planner link in the running program: the link over the
// store's routes; its socket in the program's Temp folder ("pelvo3.duravizaro"),
// the planner's beside it ("DurAvizaro.sock"; only this user reaches either);
// the route folder ("duravizaro_route_folder" of the main settings file, else
// "DurAvizaroRoutes" in the program folder); the planner's program file
// "DurAvizaro" in the program folder (the link is present when it is there).
// The route bar's "sbDurAvizaro" button hands the routes over and brings
// the planner forward; the planner's messages are taken as they come (and
// once a second with the reply countdown), and the routes it hands back become the program's
// primary and secondary routes. Main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "programs/pelvo3/context/program_steps.h"
#include "platform/ipc/datagram_socket.h"
#include "routeplanning/duravizaro_link.h"
#include "shell/common/hook_slots.h"

class QSocketNotifier;

namespace mainwindow {
class MainWindow;
}

namespace pelvo3 {

struct ProgramContext;

class ProgramDurAvizaro : public shell::HookOwner {
public:
    static constexpr const char* kButton = "sbDurAvizaro";
    static constexpr const char* kSocketName = "pelvo3.duravizaro";
    static constexpr const char* kPlannerSocketName = "DurAvizaro.sock";
    static constexpr const char* kProgramName = "DurAvizaro";

    explicit ProgramDurAvizaro(ProgramContext& context);
    ~ProgramDurAvizaro();
    ProgramDurAvizaro(const ProgramDurAvizaro&) = delete;
    ProgramDurAvizaro& operator=(const ProgramDurAvizaro&) = delete;

    // The link on the program folder: its socket, the planner's, the route folder.
    void Start(const std::filesystem::path& programFolder);
    // The button on the route bar and its command.
    void ConnectMainWindow(mainwindow::MainWindow& window);
    void Stop();

    routeplanning::KinderManager& Link() { return *link_; }
    const std::string& PlannerSocket() const { return plannerSocket_; }

    // "sbDurAvizaro": the routes handed over, the planner brought forward.
    void Click();
    // The routes of the given labels become the primary and secondary routes.
    void ApplyDurAvizaroRoutes(const std::string& primary, const std::string& secondary,
                               const routeplanning::RouteStart& before, const routeplanning::RouteStart& after);
    // The planner's waiting messages (the copy-data blocks), without
    // blocking: as they come, and once a second for any left.
    void Pump();
    // Once a second: the messages, then the reply countdown.
    void SecondTick();

    // A message box (caption, text); the mariner answers Yes or No.
    PELVO_HOOK_SLOT(messageBox, void(const std::string& caption, const std::string& text));
    PELVO_HOOK_SLOT(askYesNo, bool(const std::string& caption, const std::string& text));
    // A notice that does not wait for the mariner.
    PELVO_HOOK_SLOT(notice, void(const std::string& text));
    // Starts the planner's program file detached; false when it could not.
    PELVO_HOOK_SLOT(launch, bool(const std::filesystem::path& program));
    // The route check of route slot 1 or 2.
    PELVO_HOOK_SLOT(checkRoute, void(int slot));
    // The overlay is to be painted again.
    PELVO_HOOK_SLOT(repaint, void());

private:
    class StoreRoutes;
    bool WaypointBeingPlaced() const;
    void FinishRouteEditing();
    void HideRouteWindows();
    bool EndRouteMonitoring();
    void SelectRoute(int slot, int32_t id, const std::string& name);

    ProgramContext& context_;
    PartSteps steps_;  // its places in the program's steps
    mainwindow::MainWindow* window_ = nullptr;
    std::unique_ptr<StoreRoutes> routes_;
    std::unique_ptr<routeplanning::KinderManager> link_;
    ipc::DatagramSocket socket_;
    std::unique_ptr<QSocketNotifier> arrivals_;
    bool pumping_ = false;  // a message box of a message's handling does not take the next one
    std::filesystem::path programFolder_;
    std::string plannerSocket_;
};

}  // namespace pelvo3
