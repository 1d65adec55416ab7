#include "rtz/rtz450_sender.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>

#include "platform/win/text_fold.h"
#include "rtz/rtz450_config.h"

namespace rtz {

namespace image {

uint32_t Read32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
uint16_t Read16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
void Write32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}
void Write16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

}  // namespace image

namespace {

enum SenderKey {
    kSendSfi,
    kSendIecIp,
    kSendBackupIp,
    kSendPort,
    kSendDestination,
    kSendDevice,
    kSendChannel,
    kSendInterval,
    kSendLogLines,
    kSendTruncTime
};

const NetworkKey kSenderKeys[] = {
    {"Network", "system_function_id", nullptr, KeyForm::Sfi, 0, 0, "Error MCET-207: Missing system_function_id value",
     "Error MCET-208: Illegal system_function_id value '%s'"},
    {"Network", "iec_ip", nullptr, KeyForm::Ip, 0, 0, "Error MCET-227: Please configure IEC 61162-450 network settings",
     "Error MCET-230: local_ip '%s' is not a valid IP address"},
    {"Network", "backup_iec_ip", nullptr, KeyForm::IpOrEmpty, 0, 0, "",
     "Error MCET-231: backup_iec_ip '%s' is not a valid IP address"},
    {"RTZ", "multicast_port", nullptr, KeyForm::Range, 60021, 60025, "Error MCET-205: Missing multicast_port value",
     "Error MCET-206: Illegal multicast_port value '%s'"},
    {"RTZ", "destination_sfi", nullptr, KeyForm::SfiOrAny, 0, 0, "Error MCET-209: Missing destination_sfi value",
     "Error MCET-210: Illegal destination_sfi value '%s'"},
    {"RTZ", "image_device", nullptr, KeyForm::Range, 1, 255, "Error MCET-211: Missing image_device value",
     "Error MCET-212: image_device '%s' outside 1-255 range"},
    {"RTZ", "image_channel", nullptr, KeyForm::Range, 1, 255, "Error MCET-213: Missing image_channel value",
     "Error MCET-214: image_channel '%s' outside 1-255 range"},
    {"RTZ", "block_interval_ms", "10", KeyForm::Range, 1, 1000, "Error MCET-215: Missing block_interval_ms value",
     "Error MCET-216: block_interval_ms '%s' outside 1-1000 range"},
    {"RTZ", "max_log_lines", "1000", KeyForm::Range, 20, 10000, "Error MCET-219: Missing max_log_lines value",
     "Error MCET-220: max_log_lines '%s' outside 20-10000 range"},
    {"RTZ", "log_trunc_time", "16:45", KeyForm::TimeOfDay, 0, 0, "Error MCET-221: Missing log_trunc_time value",
     "Error MCET-222: Illegal log_trunc_time value '%s' (correct format hh:mm)"},
};

std::string FormatInt(const char* format, int v) {
    char text[96];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// XOR of the characters, as "*" and two upper-case hex digits.
std::string Checksum(std::string_view text) {
    uint8_t sum = 0;
    for (char c : text) sum ^= static_cast<uint8_t>(c);
    char out[4];
    std::snprintf(out, sizeof out, "*%02X", sum);
    return out;
}

void Fill6(uint8_t* p, const std::string& text) {
    for (int i = 0; i < 6; ++i) p[i] = i < static_cast<int>(text.size()) ? static_cast<uint8_t>(text[i]) : 0;
}

}  // namespace

RTZ450Sender::RTZ450Sender() {
    // A fresh random block id per run, so a receiver does not take the first
    // image of a restarted sender for the end of an older one.
    random_.seed(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count() ^ std::time(nullptr)));
    const uint32_t high = random_() & 0x7FFF, low = random_() & 0x7FFF;
    next_block_id = (high << 16) | low;
}

std::string RTZ450Sender::TakeLastError() {
    std::string e;
    e.swap(last_error_);
    return e;
}

bool RTZ450Sender::LoadConfig(const std::string& path) {
    return ReadNetworkKeys(
        path, kSenderKeys, std::size(kSenderKeys), "Error MCET-",
        [&](size_t key, const KeyValue& v) {
            switch (key) {
                case kSendSfi: system_function_id = v.text; break;
                case kSendIecIp: iec_ip = v.text; break;
                case kSendBackupIp: backup_iec_ip = v.text; break;
                case kSendPort: multicast_port = v.number; break;
                case kSendDestination: destination_sfi = v.text; break;
                case kSendDevice: image_device = v.number; break;
                case kSendChannel: image_channel = v.number; break;
                case kSendInterval: block_interval_ms = v.number; break;
                case kSendLogLines: max_log_lines = v.number; break;
                case kSendTruncTime:
                    log_trunc_hour = v.hour;
                    log_trunc_minute = v.minute;
                    break;
                default: break;
            }
        },
        last_error_);
}

bool RTZ450Sender::GetMulticastPort(int& port) {
    if (multicast_port < 60021 || multicast_port > 60025) {
        last_error_ = FormatInt("Error MCET-105: Illegal port number '%d'", multicast_port);
        return false;
    }
    port = multicast_port;
    return true;
}

bool RTZ450Sender::GetGroupAddress(std::string& address) {
    address = GroupAddressOf(multicast_port, 60021, 60030);
    if (address.empty()) last_error_ = FormatInt("Error MCET-107: Illegal port number '%d'", multicast_port);
    return !address.empty();
}

bool RTZ450Sender::PickLocalPort(int& port) {
    do {
        const double r = static_cast<double>(random_() % 32768);
        port = static_cast<int>(r / 32767.0 * 16383.0) + 49152;
    } while (port >= 60001 && port <= 60064);
    return true;
}

bool RTZ450Sender::IsLogTruncTime(std::time_t now) const {
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_hour == log_trunc_hour && local.tm_min == log_trunc_minute;
}

bool RTZ450Sender::PrepareTransfer(const std::string& file) {
    std::lock_guard<std::mutex> guard(lock_);
    next_packet_ = -1;
    packets_.clear();
    last_error_.clear();
    try {
        uint16_t status = image::kFileRead;
        std::string bytes;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            last_error_ = "Error MCET-303";
            status = image::kFileMissing;
        } else {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (!in.good() && !in.eof()) {
                last_error_ = "Error MCET-302";
                status = image::kNoBuffer;
            } else if (bytes.empty()) {
                last_error_ = "Error MCET-307";
                status = image::kFileEmpty;
            }
        }
        const bool package = win::FoldCase(std::filesystem::path(file).extension().string()) == ".RTZP";
        const std::string info = package ? "RTZP/1.0\r\n" : "RTZ/1.0\r\n";
        const std::string mime = package ? "application/zip" : "application/xml";
        const size_t size = status == image::kFileRead ? bytes.size() : 0;
        const uint32_t count =
            size > image::kChunkBytes ? static_cast<uint32_t>(1 + (size - image::kChunkBytes + 1023) / 1024) : 1;

        udp_packet header;
        std::memcpy(header.data, "RaUdP", 6);
        image::Write16(header.data + image::kHeaderVersion, image::kVersion);
        Fill6(header.data + image::kSourceSfi, system_function_id);
        Fill6(header.data + image::kDestinationSfi, destination_sfi);
        image::Write16(header.data + image::kMessageType, image::kTypeBinaryFile);
        image::Write32(header.data + image::kBlockId, next_block_id++);
        image::Write32(header.data + image::kSequence, 1);
        image::Write32(header.data + image::kMaxSequence, count);
        packets_.reserve(count);

        udp_packet first = header;
        uint8_t* d = first.data;
        image::Write32(d + image::kDataLength, static_cast<uint32_t>(size));
        image::Write16(d + image::kStatus, status);
        d[image::kDevice] = static_cast<uint8_t>(image_device);
        d[image::kChannel] = static_cast<uint8_t>(image_channel);
        d[image::kTypeLength] = static_cast<uint8_t>(mime.size() + 1);
        int at = image::kMimeType;
        std::memcpy(d + at, mime.c_str(), mime.size() + 1);
        at += static_cast<int>(mime.size()) + 1;
        // An error image carries the error text instead of the file.
        std::string text = status == image::kFileRead ? info : (last_error_.empty() ? "Error MCET-307" : last_error_);
        if (text.size() > 200) text.resize(200);
        std::memcpy(d + at, text.c_str(), text.size() + 1);
        at += static_cast<int>(text.size()) + 1;
        image::Write32(d + image::kDescriptorLength, static_cast<uint32_t>(at - image::kHeaderBytes));
        if (status != image::kFileRead) {
            first.length = at;
            packets_.push_back(first);
            next_packet_ = 0;
            return false;
        }
        size_t offset = std::min<size_t>(size, image::kChunkBytes);
        std::memcpy(d + at, bytes.data(), offset);
        first.length = at + static_cast<int>(offset);
        packets_.push_back(first);
        for (uint32_t seq = 2; offset < size; ++seq) {
            udp_packet p = header;
            image::Write32(p.data + image::kSequence, seq);
            const size_t n = std::min<size_t>(size - offset, image::kChunkBytes);
            std::memcpy(p.data + image::kHeaderBytes, bytes.data() + offset, n);
            p.length = image::kHeaderBytes + static_cast<int>(n);
            packets_.push_back(p);
            offset += n;
        }
        next_packet_ = 0;
        return true;
    } catch (const std::exception& e) {
        packets_.clear();
        next_packet_ = -1;
        last_error_ = std::string("Error MCET-309: ") + e.what();
        return false;
    }
}

bool RTZ450Sender::IsSending() {
    std::lock_guard<std::mutex> guard(lock_);
    return next_packet_ != -1 && next_packet_ < static_cast<int>(packets_.size());
}

int RTZ450Sender::PacketCount() {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(packets_.size());
}

bool RTZ450Sender::GetNextPacket(udp_packet& packet, bool& finished) {
    std::lock_guard<std::mutex> guard(lock_);
    finished = false;
    if (packets_.empty() || next_packet_ == -1) return false;
    if (next_packet_ < static_cast<int>(packets_.size())) {
        packet = packets_[static_cast<size_t>(next_packet_++)];
        return true;
    }
    finished = true;
    packets_.clear();
    next_packet_ = -1;
    return false;
}

void RTZ450Sender::ClearPackets() {
    std::lock_guard<std::mutex> guard(lock_);
    packets_.clear();
    next_packet_ = -1;
}

std::string RTZ450Sender::FormatSentence(std::string_view sentence, bool withDestination, bool appendChecksum) {
    if (sentence.size() < 2) return "";
    std::string tag = "s:" + system_function_id;
    if (withDestination) tag += ",d:" + destination_sfi;
    tag += ",n:" + std::to_string(sentence_counter_);
    if (++sentence_counter_ >= 1000) sentence_counter_ = 1;
    std::string line = "\\" + tag + Checksum(tag) + "\\" + std::string(sentence);
    if (appendChecksum) line += Checksum(sentence.substr(1));
    return line + "\r\n";
}

}  // namespace rtz
