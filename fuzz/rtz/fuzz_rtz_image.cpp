// Any bytes as datagrams for the image receiver, in two forms chosen by the
// first byte.
//
// Raw: each record's first byte chooses the port and flags, two more its
// length. The receiver must read nothing outside a datagram and hold no
// more than the images it is given.
//
// Sent: the sender cuts the rest of the input (up to a split byte) into an
// image; the bytes after the split shuffle its datagrams and repeat some of
// them before the last one goes out. The receiver must write exactly that
// file, once.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/files/scratch_file.h"
#include "rtz/rtz450_receiver.h"
#include "rtz/rtz450_sender.h"

namespace {

using fuzzfiles::Require;

void Configure(rtz::RTZ450Receiver& rx) {
    rx.system_function_id = "EI0002";
    rx.destination_sfi = "EI0001";
    rx.receive_folder = (fuzzfiles::ScratchFolder() / "in").string() + "/";
    std::filesystem::create_directories(rx.receive_folder);
}

std::vector<std::string> TakeFiles(rtz::RTZ450Receiver& rx) {
    std::vector<std::string> contents;
    std::string name;
    while (rx.TakeReceivedFile(name)) {
        std::ifstream in(name, std::ios::binary);
        contents.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(name);
    }
    return contents;
}

void Raw(const uint8_t* data, size_t size) {
    rtz::RTZ450Receiver rx;
    Configure(rx);
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t how = data[at];
        size_t n = static_cast<size_t>(data[at + 1] | (data[at + 2] << 8)) % 1600;
        at += 3;
        if (n > size - at) n = size - at;
        // A datagram of its own, so a read beyond it is seen.
        std::vector<uint8_t> datagram(data + at, data + at + n);
        bool rejected = false;
        rx.ProcessDatagram((how & 1) ? rx.rrt_multicast_port : rx.multicast_port, datagram.data(),
                           static_cast<int>(datagram.size()), how >> 5, (how & 2) != 0, rejected);
        at += n;
    }
    rx.FlushImage();
    TakeFiles(rx);
}

void Sent(const uint8_t* data, size_t size) {
    // The file, then the order: "\xff" splits them.
    const uint8_t* split = std::find(data, data + size, 0xff);
    const std::string file(reinterpret_cast<const char*>(data), static_cast<size_t>(split - data));
    if (file.empty()) return;
    const uint8_t* order = split == data + size ? split : split + 1;
    const size_t orderSize = static_cast<size_t>(data + size - order);

    const std::filesystem::path path = fuzzfiles::WriteScratch("route.rtz", data, file.size());
    rtz::RTZ450Sender tx;
    tx.system_function_id = "EI0001";
    tx.destination_sfi = "EI0002";
    Require(tx.PrepareTransfer(path.string()));
    std::vector<rtz::udp_packet> packets;
    rtz::udp_packet p;
    bool finished = false;
    while (tx.GetNextPacket(p, finished) && !finished) packets.push_back(p);
    Require(!packets.empty());

    // Datagrams 1..N-1 shuffled, some sent twice, then N.
    std::vector<size_t> sequence;
    for (size_t i = 0; i + 1 < packets.size(); ++i) sequence.push_back(i);
    for (size_t k = 0; k < orderSize && !sequence.empty(); ++k) {
        const size_t a = order[k] % sequence.size();
        if (k % 4 == 3)
            sequence.push_back(sequence[a]);
        else
            std::swap(sequence[a], sequence[sequence.size() - 1 - k % sequence.size()]);
    }
    sequence.push_back(packets.size() - 1);

    rtz::RTZ450Receiver rx;
    Configure(rx);
    for (size_t i : sequence) {
        bool rejected = false;
        Require(rx.ProcessDatagram(rx.multicast_port, packets[i].data, packets[i].length, 0, false, rejected));
    }
    rx.FlushImage();
    const std::vector<std::string> files = TakeFiles(rx);
    Require(files.size() == 1 && files.front() == file);
    Require(rx.dropped_packets == 0 && rx.header_errors == 0 && rx.image_block_errors == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    if (data[0] & 0x80)
        Sent(data + 1, size - 1);
    else
        Raw(data + 1, size - 1);
    return 0;
}
