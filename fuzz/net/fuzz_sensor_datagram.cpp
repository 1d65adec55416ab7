// Any bytes as UDP datagrams of a network sensor input, taken as the
// program takes them: the text from the first sentence start, the radar the
// source address names (on the radar port), the bounded text of the input
// it goes to, and that text read by the input cycle into the sentence
// dispatcher with the own-ship and target handlers installed.
//
// Layout: byte 0 picks the bound of an input's text and whether the
// datagrams arrive on the radar port, byte 1 the sentence kinds of the
// sensor table; then datagrams, each a header byte (source address,
// input, whether an input cycle follows) and a 16-bit length.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "fuzz/net/sensor_input_once.h"
#include "platform/net/sensor_read.h"
#include "sensors/input_readers.h"
#include "sensors/own_ship.h"
#include "sensors/ports/tcp_input.h"
#include "sensors/sensor_sources.h"
#include "sensors/sentence_dispatch.h"
#include "sensors/system_clock.h"
#include "sensors/targets/target_handlers.h"
#include "shell/globals.h"

using fuzzfiles::Require;

namespace {

constexpr std::array<std::string_view, 8> kSources = {"172.31.3.6",     "192.168.31.101", "172.31.3.35", "172.31.3.7",
                                                      "192.168.31.102", "172.31.3.36",    "172.31.3.8",  ""};

// Each sensor function on one of the six inputs with a kind from the seed.
void ConfigureSources(uint8_t seed) {
    sensors::ResetSensorSources();
    for (int f = 0; f < sensors::kSensorFunctionCount; ++f) {
        sensors::sensorSources[f].port = static_cast<uint8_t>(sensors::kFirstTcpSlot + 1 + (f + seed) % 6);
        sensors::sensorSources[f].kind = static_cast<uint8_t>(((seed >> 4) + f) % 4);
    }
}

void InputCycle(int input) {
    sensors::TcpInput* in = sensors::TcpInputAt(input);
    bool more = sensors::ReadTcpInput(input);
    for (int repeats = 0; more && repeats < sensors::kMaxTcpRepeatReads; ++repeats) more = sensors::ReadTcpInput(input);
    in->EndCycle();
    Require(in->ReadPosition() == 0 && in->Text().size() <= sensors::TcpInput::kCarryBytes);
}

void Datagram(std::string_view datagram, std::size_t source, int input, bool radarPort, std::size_t limit) {
    const std::string_view text = net::DatagramSentenceText(datagram);
    const std::string_view beforeZero = datagram.substr(0, datagram.find('\0'));
    const std::size_t start = beforeZero.find_first_of("$!");
    if (start == std::string_view::npos) {
        Require(text.empty());
        return;
    }
    Require(text.data() == beforeZero.data() + start && text.size() == beforeZero.size() - start);

    const net::RadarSource radar = net::RadarSourceOf(kSources[source]);
    Require(radar == (source < 3 ? net::RadarSource::kFirst : source < 6 ? net::RadarSource::kSecond : net::RadarSource::kNone));
    if (radarPort && radar == net::RadarSource::kFirst) input = 4;
    if (radarPort && radar == net::RadarSource::kSecond) input = 5;

    sensors::TcpInput* in = sensors::TcpInputAt(input);
    std::string& held = in->Text();
    std::size_t& readPos = in->ReadPosition();
    const std::size_t unreadBefore = held.size() - readPos;
    const std::size_t dropped = net::AppendBounded(held, readPos, text, limit);
    // Every unread character is kept or counted as dropped; what stays fits
    // the bound and, after a loss, starts with a sentence.
    Require(readPos <= held.size() && held.size() <= limit);
    Require(unreadBefore + text.size() == dropped + (held.size() - readPos));
    if (dropped > 0) Require(held.empty() || held[0] == '$' || held[0] == '!');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzznet::InstallSensorInputOnce();
    constexpr std::size_t kLimits[] = {net::kInputTextLimit, 64, 300, 2000};
    const std::size_t limit = kLimits[data[0] & 3];
    const bool radarPort = (data[0] & 4) != 0;
    ConfigureSources(data[1]);
    sensors::ResetOwnShipState();
    sensors::ResetAssemblers();
    for (int i = 0; i < sensors::kTcpInputCount; ++i) {
        sensors::TcpInputAt(i)->Text().clear();
        sensors::TcpInputAt(i)->ReadPosition() = 0;
    }

    const char* p = reinterpret_cast<const char*>(data) + 2;
    std::size_t left = size - 2;
    while (left >= 3) {
        const uint8_t header = static_cast<uint8_t>(p[0]);
        std::size_t length = static_cast<uint8_t>(p[1]) | static_cast<std::size_t>(static_cast<uint8_t>(p[2])) << 8;
        p += 3;
        left -= 3;
        if (length > left) length = left;
        if (length > net::kDatagramBytes) length = net::kDatagramBytes;
        const int input = (header >> 3) & 3;
        Datagram(std::string_view(p, length), header & 7u, input, radarPort, limit);
        if (header & 0x20) InputCycle(radarPort ? 4 + (header >> 6 & 1) : input);
        p += length;
        left -= length;
    }
    for (int i = 0; i < sensors::kTcpInputCount; ++i) InputCycle(i);
    return 0;
}
