#include "tools/datacentre/http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/weatherservice/exchange_protocol.h"
#include "weather/download/document_text.h"

namespace datacentre {

namespace exchange = weatherservice::exchange;

namespace {

constexpr size_t kMaxHeader = 64 * 1024;
constexpr size_t kMaxBody = 64 * 1024 * 1024;

bool SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

std::string Header(int code, const char* reason, size_t length) {
    return "HTTP/1.1 " + std::to_string(code) + " " + reason + "\r\nContent-Type: application/octet-stream\r\n" +
           "Content-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
}

void Answer(int fd, int code, const char* reason, const std::string& body) {
    const std::string head = Header(code, reason, body.size());
    SendAll(fd, head.data(), head.size()) && SendAll(fd, body.data(), body.size());
}

std::string QueryValue(const std::string& query, const std::string& key) {
    size_t pos = 0;
    while (pos < query.size()) {
        const size_t amp = query.find('&', pos);
        const std::string pair = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        if (pair.compare(0, key.size() + 1, key + "=") == 0) return pair.substr(key.size() + 1);
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return {};
}

}  // namespace

HttpServer::HttpServer(DataCentre* centre, ServerOptions options) : centre_(centre), options_(options) {}

HttpServer::~HttpServer() {
    if (listen_ >= 0) ::close(listen_);
}

bool HttpServer::Listen(uint16_t port, std::string* error) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) {
        *error = std::strerror(errno);
        return false;
    }
    const int yes = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_, 16) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    socklen_t length = sizeof address;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    return true;
}

bool HttpServer::ServeOnce(int timeoutMs) {
    pollfd p{listen_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return false;
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    const bool cut = Serve(fd);
    ::close(fd);
    return cut;
}

bool HttpServer::Serve(int fd) {
    std::string data;
    char buffer[8192];
    size_t headerEnd = std::string::npos;
    while ((headerEnd = data.find("\r\n\r\n")) == std::string::npos) {
        if (data.size() > kMaxHeader) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    const std::string head = data.substr(0, headerEnd);
    std::string body = data.substr(headerEnd + 4);
    size_t contentLength = 0;
    for (size_t pos = head.find("\r\n"); pos != std::string::npos; pos = head.find("\r\n", pos + 2)) {
        const std::string line = head.substr(pos + 2, head.find("\r\n", pos + 2) - pos - 2);
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
            contentLength = std::strtoul(line.c_str() + 15, nullptr, 10);
    }
    if (contentLength > kMaxBody) {
        Answer(fd, 413, "Too Large", "The request is too large.");
        return false;
    }
    while (body.size() < contentLength) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        body.append(buffer, static_cast<size_t>(n));
    }
    const size_t space1 = head.find(' ');
    const size_t space2 = head.find(' ', space1 + 1);
    if (space1 == std::string::npos || space2 == std::string::npos) {
        Answer(fd, 400, "Bad Request", "Bad request.");
        return false;
    }
    const std::string method = head.substr(0, space1);
    const std::string target = head.substr(space1 + 1, space2 - space1 - 1);
    const size_t question = target.find('?');
    const std::string path = target.substr(0, question);
    const std::string query = question == std::string::npos ? std::string() : target.substr(question + 1);
    const std::string ticket = QueryValue(query, "ticket");

    if (method == "POST" && weatherdl::EndsWith(path, exchange::kSendRequest)) {
        std::string newTicket, reason;
        if (centre_->Accept(body, &newTicket, &reason))
            Answer(fd, 200, "OK", newTicket + "\r\n");
        else
            Answer(fd, 400, "Bad Request", reason);
    } else if (method == "GET" && weatherdl::EndsWith(path, exchange::kStatus)) {
        std::string status;
        if (centre_->Status(ticket, &status))
            Answer(fd, 200, "OK", status);
        else
            Answer(fd, 404, "Not Found", "The request is not known.");
    } else if (method == "GET" && weatherdl::EndsWith(path, exchange::kReply)) {
        std::string package, reason;
        if (!centre_->Known(ticket)) {
            Answer(fd, 404, "Not Found", "The request is not known.");
        } else if (!centre_->Reply(ticket, &package, &reason)) {
            Answer(fd, 409, "Conflict", reason);
        } else if (options_.cutReplyAfter >= 0 && static_cast<size_t>(options_.cutReplyAfter) < package.size()) {
            const std::string header = Header(200, "OK", package.size());
            SendAll(fd, header.data(), header.size());
            SendAll(fd, package.data(), static_cast<size_t>(options_.cutReplyAfter));
            return true;
        } else {
            Answer(fd, 200, "OK", package);
        }
    } else if (method == "POST" && weatherdl::EndsWith(path, exchange::kClose)) {
        centre_->Close(ticket);
        Answer(fd, 200, "OK", "");
    } else {
        Answer(fd, 404, "Not Found", "No such service.");
    }
    return false;
}

}  // namespace datacentre
