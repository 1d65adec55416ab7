#include "chartinstall/razava_install.h"

#include "chartinstall/import_log.h"
#include "platform/chartsdk/senc_text.h"
#include "platform/win/ole_date.h"

namespace chartinstall {

RazavaInstallManager::RazavaInstallManager(RazavaPage page, std::shared_ptr<const SENCBuilderManager> builder)
    : page_(std::move(page)), worker_(std::make_unique<TProcessSENCThread>(std::move(builder))) {}

RazavaInstallManager::~RazavaInstallManager() {
    if (listener_) listener_->Cancel();
    worker_.reset();  // a running build stops at its next report and is joined
}

void RazavaInstallManager::WriteLog(const std::string& text, bool stamped) {
    if (logFile_.empty()) return;
    AppendLogLine(logFile_, FormatLogLine(text, stamped, false, win::NowLocalDateTime()));
}

int32_t RazavaInstallManager::StartImport(int operation, const std::vector<std::string>& sources,
                                          const std::string& database, const std::vector<std::string>& openingLines,
                                          const std::string& logFile) {
    logFile_ = logFile;
    if (!worker_) return static_cast<int32_t>(0x80000007u);
    ticks_ = 0;
    if (page_.prepare) page_.prepare();
    errors_.clear();
    finished_ = false;
    abortRequested_ = false;
    for (const std::string& line : openingLines) {
        if (page_.addLine) page_.addLine(line);
        WriteLog(line, true);
    }
    if (page_.setEta) page_.setEta("Unknown stage");
    if (page_.setBar) page_.setBar(0);
    SencJob job;
    if (operation == 0 || operation == 1)
        job.kind = 1;
    else if (operation == 4)
        job.kind = 4;
    else
        return static_cast<int32_t>(0x80000010u);
    job.fromNavStick = operation == 1;
    job.sources = sources;
    job.database = database;
    listener_ = std::make_shared<SENCBuilderEventsListener>();
    job.listener = listener_;
    if (!worker_->SetJob(std::move(job))) {
        listener_.reset();
        return static_cast<int32_t>(0x80000010u);
    }
    return 0;
}

int RazavaInstallManager::OverallPercent(const chartsdk::SencProgress& p) {
    if (p.steps != 0 && p.sources != 0) {
        const double perSource = ((p.step - 1) + p.percent / 100.0) * 100.0 / p.steps;
        return static_cast<int>(p.source * perSource / p.sources);
    }
    return p.percent;
}

void RazavaInstallManager::Step() {
    if (!listener_) return;
    ++ticks_;
    if (page_.setBar) page_.setBar(OverallPercent(listener_->Progress()));
    for (const chartsdk::SencMessage& m : listener_->TakeMessages()) {
        const std::string text = chartsdk::NarrowCp1252(m.text);
        std::string line;
        bool shown = true;
        switch (m.kind) {
            case 1: {
                const bool warning = static_cast<uint32_t>(m.code) == 0x81000026u ||
                                     static_cast<uint32_t>(m.code) == 0x81000027u;
                line = std::string("SENC Builder ") + (warning ? "warning: " : "error: ") + ResultText(m.code) +
                       (text.empty() ? "" : ", CellName: " + text);
                errors_.push_back(line);
                break;
            }
            case 2:
            case 3:
                line = std::string(m.kind == 2 ? "SENC Converter " : "Make SENC ") + (m.error ? "error: " : "message: ") +
                       text;
                if (m.error) errors_.push_back(line);
                shown = m.kind == 2 || m.error;
                break;
            default:
                line = text;
                if (!text.empty() && page_.setEta) page_.setEta(text);
                break;
        }
        if (!finished_ && shown && !line.empty()) {
            if (page_.addLine) page_.addLine(line);
            WriteLog(line, true);
        }
    }
    if (!finished_ && worker_->IsDone()) {
        finished_ = true;
        if (page_.setBar) page_.setBar(100);
        if (page_.finished) page_.finished();
        const int32_t result = worker_->GetResult();
        if (page_.setEta) page_.setEta("Reloading database");
        if (page_.addLine) page_.addLine("Reloading database");
        if (page_.restoreDatabase) page_.restoreDatabase();
        // ABORT counts only when the job did stop: a job that completed
        // anyway reports its completion.
        const std::string outcome = result < 0                                   ? "Aborted due to errors"
                                    : abortRequested_ && result == chartsdk::kSencStopped ? "Aborted by user"
                                                                                          : "Completed successfully";
        abortRequested_ = false;
        if (page_.setEta) page_.setEta(outcome);
        if (page_.addLine) page_.addLine(outcome);
        WriteLog(outcome, true);
        if (page_.setStopCaption) page_.setStopCaption(page_.autoStarted && page_.autoStarted() ? "Close" : "Return");
        listener_.reset();
        if (!errors_.empty()) {
            std::vector<std::string> block{"----------------------------------------",
                                           "The following errors and/or warnings were issued during the loading "
                                           "process:"};
            block.insert(block.end(), errors_.begin(), errors_.end());
            block.push_back("----------------------------------------");
            for (const std::string& line : block) {
                if (page_.addLine) page_.addLine(line);
                WriteLog(line, false);
            }
        }
        for (int i = 0; i < 3; ++i) WriteLog("", false);
        return;
    }
    if (!finished_ && ticks_ % 2 == 0 && page_.advanceSpinner) page_.advanceSpinner();
}

void RazavaInstallManager::Abort() {
    abortRequested_ = true;
    if (listener_) listener_->Cancel();
}

const char* RazavaInstallManager::ResultText(int32_t code) {
    switch (static_cast<uint32_t>(code)) {
        case 0: return "Operation completed successfully";
        case 1: return "Operation completed successfully with true result";
        case 2: return "Operation completed successfully with false result";
        case 3: return "End of file is reached";
        case 4: return "Value is empty or absent";
        case 5: return "Something is exist already";
        case 6: return "Process was stopped";
        case 0x80000001u: return "Unexpected error occurred during operation";
        case 0x80000002u: return "Unknown error occurred during operation";
        case 0x80000003u: return "Internal error occurred during operation";
        case 0x80000004u: return "Wrong argument passed to function";
        case 0x80000005u: return "NULL pointer passed to function";
        case 0x80000006u: return "Not enough memory for an operation";
        case 0x80000007u: return "Not initialized";
        case 0x80000008u: return "Not supported";
        case 0x80000009u: return "Not implemented";
        case 0x80000010u: return "Operation can't be performed";
        case 0x80000011u: return "Something is not found";
        case 0x80000012u: return "Something is not exist";
        case 0x80000013u: return "No more free space";
        case 0x80000014u: return "Source is not opened";
        case 0x80000015u: return "Reading from write-only source";
        case 0x80000016u: return "Writing to read-only source";
        case 0x80000017u: return "Something is not registered";
        case 0x80000018u: return "Something has wrong format";
        case 0x80000019u: return "Something has wrong type";
        case 0x80000020u: return "Encryption or decryption has failed";
        case 0x80000021u: return "Compression or decompression has failed";
        case 0x80000022u: return "Out of range request";
        case 0x80000023u: return "Trying to open read-only for editing";
        case 0x80000024u: return "A data could not be loaded";
        case 0x80000025u: return "Buffer too small";
        case 0x80000026u: return "Not applicable";
        case 0x80000027u: return "Something is already initialized";
        case 0x80000028u: return "Generic access denied";
        case 0x80000029u: return "Not enough parameters";
        case 0x81000001u: return "SSE 01 - Self Signed Key is invalid";
        case 0x81000002u: return "SSE 02 - Format of Self Signed Key file is incorrect";
        case 0x81000003u: return "SSE 03 - SA Signed Data Server Certificate is invalid";
        case 0x81000004u: return "SSE 04 - Format of SA Signed DS Certificate is incorrect";
        case 0x81000005u:
            return "SSE 05 - SA Digital Certificate (X509) file is not available. A valid certificate can be obtained "
                   "from the IHO website or your data supplier";
        case 0x81000006u:
            return "SSE 06 - The SA Signed Data Server Certificate is invalid. The SA may have issued a new public key "
                   "or the ENC may originate from another service. A new SA public key can be obtained from the IHO "
                   "website or from your data supplier";
        case 0x81000007u:
            return "SSE 07 - SA signed DS Certificate file is not available. A valid certificate can be obtained from "
                   "the IHO website or your data supplier";
        case 0x81000008u:
            return "SSE 08 - SA Digital Certificate (X509) file incorrect format. A valid certificate can be obtained "
                   "from the IHO website or your data supplier";
        case 0x81000009u: return "SSE 09 - ENC Signature is invalid";
        case 0x81000014u:
            return "SSE 14 - Incorrect system date, check that the computer clock (if accessible) is set correctly or "
                   "contact your system supplier";
        case 0x81000016u:
            return "SSE 16 - ENC CRC value is incorrect. Contact your data supplier as ENC(s) may be corrupted or "
                   "missing data";
        case 0x81000022u:
            return "SSE 22 - SA Digital Certificate (X509) has expired. A new SA public key can be obtained from the "
                   "IHO website or from your data supplier";
        case 0x81000023u:
            return "SSE 23 - Non sequential update, previous update(s) missing try reloading from the base media. If "
                   "the problem persists contact your data supplier";
        case 0x81000024u: return "SSE 24 - ENC Signature format incorrect, contact your data supplier";
        case 0x81000026u: return "SSE 26 - This ENC is not authenticated by the IHO acting as the Scheme Administrator";
        case 0x81000027u:
            return "SSE 27 - ENC cell is not up to date. A New Edition, Re-issue or Update for this cell is missing "
                   "and therefore MUST NOT be used for Primary NAVIGATION";
        default: return "SDKResult do not have case in sdk_result_output";
    }
}

}  // namespace chartinstall
