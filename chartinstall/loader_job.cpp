#include "chartinstall/loader_job.h"

#include <filesystem>

#include "chartinstall/installer_edges.h"
#include "platform/win/ole_date.h"

namespace chartinstall {

namespace fs = std::filesystem;

LoaderJob::LoaderJob(LoaderServices services) : services_(std::move(services)) {}

LoaderJob::~LoaderJob() {
    Terminate();
    Join();
}

void LoaderJob::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] {
        // The thread's own edge: a job's run reports its failures itself.
        AtInstallerEdge("installer thread", [&] { Execute(); });
        done_ = true;
    });
}

void LoaderJob::Join() {
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void LoaderJob::Synchronize(const std::function<void()>& call) {
    if (services_.synchronize)
        services_.synchronize(call);
    else
        call();
}

double LoaderJob::Now() const { return services_.now ? services_.now() : win::NowLocalDateTime(); }

bool IsPathInside(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    const auto clean = [](const std::string& text) {
        fs::path p = fs::path(text).lexically_normal();
        std::string s = p.generic_string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return fs::path(s);
    };
    const fs::path p = clean(path);
    const fs::path f = clean(folder);
    auto pi = p.begin();
    for (auto fi = f.begin(); fi != f.end(); ++fi, ++pi)
        if (pi == p.end() || *pi != *fi) return false;
    return true;
}

}  // namespace chartinstall
