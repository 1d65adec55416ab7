// pelvo_routegen_service: the stand-in weather-routing service. Watches an
// exchange directory and answers each ".req" there with ".prc" and ".rsp".
//
//   pelvo_routegen_service --dir <exchange> [--once] [--start <yyyy-mm-ddThh:mm:ss>] [--days <n>]
//   pelvo_routegen_service --make-demo <folder>   (the prepared demo answers)

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "platform/routegen/demo_answers.h"
#include "platform/routegen/forecast.h"
#include "platform/routegen/routing_service.h"
#include "weatherrouting/routing_time.h"

int main(int argc, char** argv) {
    std::string dir, demo;
    bool once = false;
    double start = std::floor(SWRouting::NowUtcDateTime());
    double days = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool more = i + 1 < argc;
        if (a == "--dir" && more) {
            dir = argv[++i];
        } else if (a == "--once") {
            once = true;
        } else if (a == "--start" && more) {
            try {
                start = SWRouting::ParseRoutingTime(argv[++i]);
            } catch (const std::exception&) {
                std::fprintf(stderr, "bad start time\n");
                return 2;
            }
        } else if (a == "--days" && more) {
            days = std::atof(argv[++i]);
        } else if (a == "--make-demo" && more) {
            demo = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s --dir <exchange> [--once] [--start <time>] [--days <n>] | --make-demo <folder>\n",
                         argv[0]);
            return 2;
        }
    }
    if (!demo.empty()) return routegen::WriteDemoAnswers(demo) ? 0 : 1;
    if (dir.empty()) {
        std::fprintf(stderr, "--dir is needed\n");
        return 2;
    }
    const auto forecast = routegen::MakeDepressionForecast(start, days);
    for (;;) {
        const int answered = routegen::ServeOnce(dir, *forecast);
        if (answered > 0) std::fprintf(stdout, "answered %d\n", answered), std::fflush(stdout);
        if (once) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
}
