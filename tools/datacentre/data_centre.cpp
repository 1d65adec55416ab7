#include "tools/datacentre/data_centre.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/win/text_files.h"
#include "platform/weatherservice/exchange_protocol.h"
#include "weather/download/document_text.h"
#include "platform/weatherservice/reply_package.h"
#include "platform/win/file_replace.h"
#include "tools/datacentre/request_answers.h"

namespace datacentre {

namespace fs = std::filesystem;
namespace exchange = weatherservice::exchange;

namespace {

constexpr const char* kRequestName = "request.xml";
constexpr const char* kPollsName = "polls";

std::string NewTicket() {
    static std::random_device device;
    static const char* digits = "0123456789abcdef";
    std::string ticket;
    for (int i = 0; i < 32; ++i) ticket += digits[device() % 16];
    return ticket;
}

bool SafeTicket(const std::string& ticket) {
    if (ticket.empty() || ticket.size() > 64) return false;
    for (char c : ticket)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-')) return false;
    return true;
}

// The data centre's number for a request, steady for its ticket.
int RequestNumber(const std::string& ticket) {
    unsigned n = 0;
    for (char c : ticket) n = n * 31 + static_cast<unsigned char>(c);
    return 1000 + static_cast<int>(n % 9000);
}

}  // namespace

DataCentre::DataCentre(fs::path root, int pollsToComplete)
    : root_(std::move(root)), pollsToComplete_(pollsToComplete > 0 ? pollsToComplete : 1) {
    std::error_code ec;
    fs::create_directories(root_ / "requests", ec);
}

fs::path DataCentre::Folder(const std::string& ticket) const { return root_ / "requests" / ticket; }

bool DataCentre::Known(const std::string& ticket) const {
    std::error_code ec;
    return SafeTicket(ticket) && fs::exists(Folder(ticket) / kRequestName, ec);
}

int DataCentre::Polls(const std::string& ticket) const {
    std::string text;
    return win::ReadFileBytes(Folder(ticket) / kPollsName, &text) ? std::atoi(text.c_str()) : 0;
}

void DataCentre::SetPolls(const std::string& ticket, int polls) {
    win::ReplaceFileContents(Folder(ticket) / kPollsName, std::to_string(polls));
}

bool DataCentre::Accept(const std::string& requestFile, std::string* ticket, std::string* reason) {
    const std::string text = win::TextOfFileBytes(requestFile);
    RequestKind kind;
    std::string status;
    if (!ClassifyRequest(text, &kind) || !StatusFile(text, kind, 0, 0, &status, reason)) {
        if (reason->empty()) *reason = "The request is not a request document.";
        return false;
    }
    if (ticket->empty()) *ticket = NewTicket();
    std::error_code ec;
    fs::create_directories(Folder(*ticket), ec);
    if (!win::ReplaceFileContents(Folder(*ticket) / kRequestName, requestFile)) {
        *reason = "The data centre cannot store the request.";
        return false;
    }
    SetPolls(*ticket, 0);
    return true;
}

bool DataCentre::Status(const std::string& ticket, std::string* statusFile) {
    std::string file;
    if (!Known(ticket) || !win::ReadFileBytes(Folder(ticket) / kRequestName, &file)) return false;
    const std::string text = win::TextOfFileBytes(file);
    RequestKind kind;
    if (!ClassifyRequest(text, &kind)) return false;
    const int polls = std::min(Polls(ticket) + 1, pollsToComplete_);
    SetPolls(ticket, polls);
    std::string reason;
    return StatusFile(text, kind, polls * 100 / pollsToComplete_, RequestNumber(ticket), statusFile, &reason);
}

bool DataCentre::Reply(const std::string& ticket, std::string* package, std::string* reason) {
    std::string file;
    if (!Known(ticket) || !win::ReadFileBytes(Folder(ticket) / kRequestName, &file)) {
        *reason = "The request is not known.";
        return false;
    }
    if (Polls(ticket) < pollsToComplete_) {
        *reason = "The answer is not complete yet.";
        return false;
    }
    const std::string text = win::TextOfFileBytes(file);
    RequestKind kind;
    weatherservice::ReplyPackage reply;
    if (!ClassifyRequest(text, &kind) || !ReplyPackageFor(text, kind, ticket, RequestNumber(ticket), &reply, reason))
        return false;
    *package = weatherservice::WriteReplyPackage(reply);
    return true;
}

void DataCentre::Close(const std::string& ticket) {
    std::error_code ec;
    if (SafeTicket(ticket)) fs::remove_all(Folder(ticket), ec);
}

bool DataCentre::AnswerFile(const std::string& requestFile, std::string* package, std::string* reason) {
    const std::string text = win::TextOfFileBytes(requestFile);
    RequestKind kind;
    if (!ClassifyRequest(text, &kind)) {
        *reason = "The file is not a request document.";
        return false;
    }
    weatherservice::ReplyPackage reply;
    const std::string ticket = NewTicket();
    if (!ReplyPackageFor(text, kind, ticket, RequestNumber(ticket), &reply, reason)) return false;
    *package = weatherservice::WriteReplyPackage(reply);
    return true;
}

void DataCentre::ScanExchange(const fs::path& sendFolder, const fs::path& receivedFolder) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(sendFolder, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(it->path());
    for (const fs::path& path : files) {
        const std::string name = path.filename().string();
        if (weatherdl::EndsWith(name, exchange::kRequestSuffix)) {
            std::string ticket = name.substr(0, name.size() - std::string(exchange::kRequestSuffix).size());
            std::string bytes, reason;
            if (SafeTicket(ticket) && win::ReadFileBytes(path, &bytes) && !Known(ticket))
                Accept(bytes, &ticket, &reason);
            fs::remove(path, ec);
        } else if (weatherdl::EndsWith(name, exchange::kCancelSuffix)) {
            Close(name.substr(0, name.size() - std::string(exchange::kCancelSuffix).size()));
            fs::remove(path, ec);
        }
    }
    std::vector<std::string> tickets;
    for (fs::directory_iterator it(root_ / "requests", ec), end; !ec && it != end; it.increment(ec))
        tickets.push_back(it->path().filename().string());
    for (const std::string& ticket : tickets) {
        std::string status, package, reason;
        if (!Status(ticket, &status)) continue;
        // The reply goes first: a status of 100 percent promises it.
        if (Reply(ticket, &package, &reason)) {
            win::ReplaceFileContents(receivedFolder / (ticket + exchange::kReplySuffix), package);
            Close(ticket);
        }
        win::ReplaceFileContents(receivedFolder / (ticket + exchange::kStatusSuffix), status);
    }
}

}  // namespace datacentre
