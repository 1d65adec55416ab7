// Composer runs with a monitored route and every output port set, queue
// writer batches, and the snapshot copy of the output state.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/support/allocation_count.h"
#include "platform/geodesy/geodesy.h"
#include "sensors/output/nmea_output_composer.h"
#include "sensors/output/queue_writer.h"
#include "sensors/output/sentence_framing.h"

using namespace sensors::output;

using benchsupport::HeapAllocations;

namespace {

class NullPort : public OutputPort {
public:
    std::size_t bytes = 0;
    bool IsOpen() const override { return true; }
    long WriteLocked(const char*, std::size_t length) override {
        bytes += length;
        return static_cast<long>(length);
    }
};

class NullPortTable : public OutputPortTable {
public:
    NullPort ports[kSerialPortCount];
    OutputPort* Port(int index) override { return index >= 0 && index < kSerialPortCount ? &ports[index] : nullptr; }
};

std::unique_ptr<OutputState> BusyState() {
    auto s = std::make_unique<OutputState>();
    std::strcpy(s->ownShip.positionText, "5930.000,N,01005.000,E");
    s->ownShip.fixQuality = 1;
    s->ownShip.position1Countdown = 10;
    s->ownShip.cogSog1Countdown = 10;
    for (int i = 0; i < 12; ++i) s->settings.portXmit[i] = kXmitApb | kXmitRmb | kXmitRmc;
    s->settings.tcApType = 1;
    s->settings.sensorPort[29 - 1] = 6;
    s->settings.proprietaryPort = 7;
    s->route.routeId = 3;
    s->route.selectedRouteId = 3;
    s->route.count = 200;
    s->route.state = 1;
    for (int i = 0; i < 200; ++i) {
        s->route.wp[i].lat = deg2nrm(59.0 + i * 0.01);
        s->route.wp[i].lon = deg2nrm(10.0 + i * 0.01);
    }
    s->monitor.monitoring = true;
    s->monitor.toWaypoint = 5;
    s->monitor.trackModeCountdown = 10;
    return s;
}

void BM_ComposeNmeaOutput(benchmark::State& bench) {
    OutputStateStore store;
    OutputRequests requests;
    NullPortTable ports;
    auto state = BusyState();
    store.Publish(*state);
    ComposerLinks links;
    links.ports = &ports;
    links.autopilot.ports = &ports;
    auto composer = std::make_unique<NmeaOutputComposer>(store, requests, links);
    const long before = HeapAllocations();
    for (auto _ : bench) {
        requests.routeOutputCountdown.store(0);  // the route transfer every run
        composer->ComposeNmeaOutput();
    }
    bench.SetItemsProcessed(bench.iterations());
    bench.counters["allocs_per_run"] =
        static_cast<double>(HeapAllocations() - before) / static_cast<double>(bench.iterations());
}
BENCHMARK(BM_ComposeNmeaOutput);

void BM_PublishOutputState(benchmark::State& bench) {
    OutputStateStore store;
    auto state = BusyState();
    auto copy = std::make_unique<OutputState>();
    for (auto _ : bench) {
        store.Publish(*state);
        store.Read(*copy);
    }
}
BENCHMARK(BM_PublishOutputState);

void BM_QueueWriterBatch(benchmark::State& bench) {
    NullPortTable ports;
    OutputSettings settings;
    settings.portAlarm = 2;
    settings.alarmComType = 2;
    SentenceQueue queue(100000);
    QueueWriter writer(QueueKind::AlarmPort);
    const std::string sentence = FramedSentence("$ALALR,120000,001,A,V,Position lost xxxxxxxxxxxxxxxxxxxxxxxxxxx");
    for (auto _ : bench) {
        bench.PauseTiming();
        for (int i = 0; i < 60; ++i) queue.Queue(sentence);
        bench.ResumeTiming();
        writer.Run(settings, ports, &queue);
    }
    bench.SetItemsProcessed(bench.iterations() * 60);
}
BENCHMARK(BM_QueueWriterBatch);

}  // namespace
