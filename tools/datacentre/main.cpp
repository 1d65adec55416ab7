// The stand-in weather data centre of the tests and the demo.
//
//   pelvo_datacentre --root DIR [--port N] [--polls N] [--exchange SEND RECEIVED]
//                    [--cut-reply-after BYTES [--exit-after-cut]]
//       serves the web service on 127.0.0.1 (port 0: any free port) and
//       prints "PORT <n>" on its first line; with --exchange it also answers
//       request files of an exchange folder. Ends on SIGTERM or SIGINT.
//   pelvo_datacentre --root DIR --answer REQUEST_FILE --reply REPLY_FILE
//       writes the whole answer to a request file, as a reply carried by hand.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/win/file_replace.h"
#include "tools/datacentre/data_centre.h"
#include "tools/datacentre/http_server.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void Stop(int) { stopRequested = 1; }

int Usage() {
    std::fprintf(stderr,
                 "usage: pelvo_datacentre --root DIR [--port N] [--polls N] [--exchange SEND RECEIVED]\n"
                 "                        [--cut-reply-after BYTES [--exit-after-cut]]\n"
                 "       pelvo_datacentre --root DIR --answer REQUEST_FILE --reply REPLY_FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, exchangeSend, exchangeReceived, answer, reply;
    int port = 0;
    int polls = 3;
    bool exitAfterCut = false;
    datacentre::ServerOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        const bool more = i + 1 < argc;
        if (key == "--root" && more) {
            root = argv[++i];
        } else if (key == "--port" && more) {
            port = std::atoi(argv[++i]);
        } else if (key == "--polls" && more) {
            polls = std::atoi(argv[++i]);
        } else if (key == "--exchange" && i + 2 < argc) {
            exchangeSend = argv[++i];
            exchangeReceived = argv[++i];
        } else if (key == "--cut-reply-after" && more) {
            options.cutReplyAfter = std::atol(argv[++i]);
        } else if (key == "--exit-after-cut") {
            exitAfterCut = true;
        } else if (key == "--answer" && more) {
            answer = argv[++i];
        } else if (key == "--reply" && more) {
            reply = argv[++i];
        } else {
            return Usage();
        }
    }
    if (root.empty() || port < 0 || port > 65535) return Usage();
    datacentre::DataCentre centre(root, polls);

    if (!answer.empty()) {
        std::string request, package, reason;
        if (reply.empty() || !win::ReadFileBytes(answer, &request)) return Usage();
        if (!centre.AnswerFile(request, &package, &reason)) {
            std::fprintf(stderr, "%s\n", reason.c_str());
            return 1;
        }
        std::ofstream out(reply, std::ios::binary);
        out.write(package.data(), static_cast<std::streamsize>(package.size()));
        return out ? 0 : 1;
    }

    std::signal(SIGTERM, Stop);
    std::signal(SIGINT, Stop);
    datacentre::HttpServer server(&centre, options);
    std::string error;
    if (!server.Listen(static_cast<uint16_t>(port), &error)) {
        std::fprintf(stderr, "cannot listen: %s\n", error.c_str());
        return 1;
    }
    std::printf("PORT %u\n", static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    while (!stopRequested) {
        const bool cut = server.ServeOnce(100);
        if (cut && exitAfterCut) return 3;
        if (!exchangeSend.empty()) centre.ScanExchange(exchangeSend, exchangeReceived);
    }
    return 0;
}
