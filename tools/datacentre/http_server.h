#pragma once

// The stand-in data centre's web service: a small HTTP/1.1 server on the
// loopback, one connection at a time, every answer closing its connection.

#include <cstdint>
#include <string>

#include "tools/datacentre/data_centre.h"

namespace datacentre {

struct ServerOptions {
    // A reply package is cut after this many bytes of its body and the
    // connection closed, as a data centre that stops mid-answer does; -1 never.
    long cutReplyAfter = -1;
};

class HttpServer {
public:
    HttpServer(DataCentre* centre, ServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Port 0: any free port.
    bool Listen(uint16_t port, std::string* error);
    uint16_t port() const { return port_; }
    // Serves a connection that arrives within timeoutMs. True when a reply
    // was cut.
    bool ServeOnce(int timeoutMs);

private:
    bool Serve(int fd);

    DataCentre* centre_;
    ServerOptions options_;
    int listen_ = -1;
    uint16_t port_ = 0;
};

}  // namespace datacentre
