#include "manualupdate/db_export_thread.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>

#include "platform/chartkernel/kernel_factory.h"
#include "platform/chartkernel/kernel_services.h"

namespace manualupdate {

namespace ck = chartkernel;

namespace {

// The export yields to the chart drawing and the sensors.
void LowerThreadPriority() {
    // Raising a thread's own nice value needs no privilege.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 19);
}

}  // namespace

std::filesystem::path DatabaseStatusFile(const std::filesystem::path& programFolder) {
    return programFolder / "Data" / "DBstatus.dix";
}

int32_t ExportDatabaseStatusFile(const std::filesystem::path& file, const std::atomic<bool>* stop) {
    ck::ComPtr<ck::IInstalledDatabases> installed;
    const ck::HRESULT created = ck::CreateInstance(ck::CLSID_InstalledDatabases, &installed);
    if (ck::FAILED(created) || !installed) {
        std::fprintf(stderr, "database status export: no installed-database enumerator (0x%x)\n",
                     static_cast<unsigned>(created));
        return ck::S_FALSE;
    }
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    return installed->ExportStatus(file.u16string(), stop);
}

DBexportThread::~DBexportThread() { Stop(); }

bool DBexportThread::Start(Job job, Done done) {
    if (!job || running_.exchange(true)) return false;
    // The last export's thread has ended or is just leaving.
    if (thread_.joinable()) thread_.join();
    stop_ = false;
    thread_ = std::thread([this, job = std::move(job), done = std::move(done)] {
        LowerThreadPriority();
        int32_t result = ck::E_FAIL;
        // The edge of the export thread: nothing thrown may end the program.
        win::AtEdge(failures_, "export", [&] { result = job(stop_); });
        running_ = false;
        win::AtEdge(failures_, "end", [&] {
            if (done) done(result);
        });
    });
    return true;
}

void DBexportThread::Stop() {
    stop_ = true;
    Join();
}

void DBexportThread::Join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace manualupdate
