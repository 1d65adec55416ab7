// RTZ files of a 500-waypoint route: loading (read, parse, validate,
// convert), saving (build, print, Tidy, write), and reassembling a 200 kB
// file image from its datagrams. Goals: load under 10 ms, save under 100 ms
// on one core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/geodesy/geodesy.h"
#include "rtz/rtz450_receiver.h"
#include "rtz/rtz450_sender.h"
#include "rtz/rtz_manager.h"
#include "shell/route_types.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// 500 waypoints with legs, notes, stays and speeds of their own.
std::unique_ptr<shell::R_typ> Route500() {
    auto r = std::make_unique<shell::R_typ>();
    r->routeId = 500;
    std::snprintf(r->name, sizeof r->name, "Bench route \xF8st");
    r->count = 500;
    r->defaultSpeed = 120;
    r->defaultLane = 10;
    r->defaultTurnRadius = 30;
    r->from = "Bergen";
    r->to = "Rotterdam";
    for (int i = 0; i < 500; ++i) {
        shell::WP_typ& w = r->wp[i];
        w.lat = deg2nrm(60.0 - i * 0.01);
        w.lon = deg2nrm(5.0 + (i % 7) * 0.01);
        w.speed = static_cast<uint16_t>(i % 3 ? 0 : 105);
        w.lane = static_cast<uint16_t>(i % 5 ? 0 : 25);
        w.turnRadius = static_cast<uint16_t>(i % 4 ? 0 : 50);
        w.delay = static_cast<int16_t>(i % 50 ? 0 : 30);
        w.name = "WP " + std::to_string(i) + "\r\nPilot & tug <standby>";
    }
    return r;
}

void BM_LoadValidateConvert500(benchmark::State& state) {
    testsupport::TempDir folder;
    rtz::RTZManager m(folder.path());
    auto route = Route500();
    m.RTYPtoRTZ(route.get());
    const std::string file = (folder.path() / "r.rtz").string();
    if (!m.SaveRTZ(file)) state.SkipWithError(m.LastError.c_str());
    auto back = std::make_unique<shell::R_typ>();
    for (auto _ : state) {
        if (!m.LoadRTZ(file) || !m.RTZtoRTYP(back.get())) state.SkipWithError(m.LastError.c_str());
        benchmark::DoNotOptimize(back->count);
    }
    state.counters["bytes"] = static_cast<double>(fs::file_size(file));
}
BENCHMARK(BM_LoadValidateConvert500)->Unit(benchmark::kMillisecond);

void BM_BuildPrintTidySave500(benchmark::State& state) {
    testsupport::TempDir folder;
    rtz::RTZManager m(folder.path());
    auto route = Route500();
    const std::string file = (folder.path() / "r.rtz").string();
    for (auto _ : state) {
        if (!m.RTYPtoRTZ(route.get()) || !m.SaveRTZ(file)) state.SkipWithError(m.LastError.c_str());
    }
}
BENCHMARK(BM_BuildPrintTidySave500)->Unit(benchmark::kMillisecond);

void BM_ReassembleImage200k(benchmark::State& state) {
    testsupport::TempDir folder;
    std::string bytes(200 * 1024, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    const std::string file = (folder.path() / "image.rtz").string();
    std::ofstream(file, std::ios::binary) << bytes;
    rtz::RTZ450Sender sender;
    sender.system_function_id = "EI0002";
    sender.destination_sfi = "EI0001";
    sender.PrepareTransfer(file);
    std::vector<rtz::udp_packet> packets;
    rtz::udp_packet p;
    bool finished = false;
    while (sender.GetNextPacket(p, finished)) packets.push_back(p);
    std::reverse(packets.begin() + 1, packets.end() - 1);  // out of order, the last one last
    rtz::RTZ450Receiver rx;
    rx.system_function_id = "EI0001";
    rx.destination_sfi = "EI0002";
    rx.receive_folder = folder.path().string() + "/";
    int written = 0;
    rx.notify = [&] { ++written; };
    for (auto _ : state) {
        bool rejected = false;
        for (const rtz::udp_packet& d : packets)
            rx.ProcessDatagram(rx.multicast_port, d.data, d.length, 0, false, rejected);
        rx.FlushImage();
        std::string name;
        while (rx.TakeReceivedFile(name)) {}
    }
    if (written != static_cast<int>(state.iterations())) state.SkipWithError("images not completed");
    state.counters["datagrams"] = static_cast<double>(packets.size());
}
BENCHMARK(BM_ReassembleImage200k)->Unit(benchmark::kMillisecond);

}  // namespace
