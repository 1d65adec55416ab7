#include "rtz/rtz450_receiver.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iterator>
#include <utility>

#include "rtz/rtz450_config.h"
#include "rtz/rtz_manager.h"

namespace rtz {

namespace {

enum ReceiverKey {
    kRecvSfi,
    kRecvIecIp,
    kRecvBackupIp,
    kRecvPort,
    kRecvRrtPort,
    kRecvDestination,
    kRecvDevice,
    kRecvChannel,
    kRecvLogLines,
    kRecvTruncTime
};

// The log keys are read and tested only: the window takes its log settings
// from the sender.
const NetworkKey kReceiverKeys[] = {
    {"Network", "system_function_id", nullptr, KeyForm::Sfi, 0, 0, "Error MCER-207: Missing system_function_id value",
     "Error MCER-208: Illegal system_function_id value '%s'"},
    {"Network", "iec_ip", "0.0.0.0", KeyForm::Ip, 0, 0, "Error MCER-227: Missing local_ip value",
     "Error MCER-227b: Invalid local_ip value"},
    {"Network", "backup_iec_ip", nullptr, KeyForm::IpOrEmpty, 0, 0, "",
     "Error MCER-231: backup_iec_ip '%s' is not a valid IP address"},
    {"RTZ", "multicast_port", nullptr, KeyForm::Range, 60021, 60025, "Error MCER-205: Missing multicast_port value",
     "Error MCER-206: Illegal multicast_port value '%s'"},
    {"RTZ", "rrt_multicast_port", "60004", KeyForm::Range, 60001, 60016,
     "Error MCER-205: Missing rrt_multicast_port value", "Error MCER-206b: Illegal rrt_multicast_port value '%s'"},
    {"RTZ", "destination_sfi", nullptr, KeyForm::SfiOrAny, 0, 0, "Error MCER-209: Missing destination_sfi value",
     "Error MCER-210: Illegal destination_sfi value '%s'"},
    {"RTZ", "image_device", nullptr, KeyForm::Range, 1, 255, "Error MCER-211: Missing image_device value",
     "Error MCER-212: image_device '%s' outside 1-255 range"},
    {"RTZ", "image_channel", nullptr, KeyForm::Range, 1, 255, "Error MCER-213: Missing image_channel value",
     "Error MCER-214: image_channel '%s' outside 1-255 range"},
    {"RTZ", "max_log_lines", "1000", KeyForm::Range, 20, 10000, "Error MCER-219: Missing max_log_lines value",
     "Error MCER-220: max_log_lines '%s' outside 20-10000 range"},
    {"RTZ", "log_trunc_time", "16:50", KeyForm::TimeOfDay, 0, 0, "Error MCER-221: Missing log_trunc_time value",
     "Error MCER-222: Illegal log_trunc_time value '%s' (correct format hh:mm)"},
};

std::string FormatNumber(const char* format, unsigned long v) {
    char text[128];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Two capitals and four digits.
bool IsSfiField(const uint8_t* p) {
    for (int i = 0; i < 2; ++i)
        if (p[i] < 'A' || p[i] > 'Z') return false;
    for (int i = 2; i < 6; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}

bool SfiIs(const uint8_t* p, const std::string& sfi) { return sfi.size() == 6 && std::memcmp(p, sfi.data(), 6) == 0; }

}  // namespace

bool IsRtzVersionText(const std::string& t) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (t.size() < 9) return false;
    if (t.size() == 9 && t.compare(0, 6, "RTZ/1.") == 0 && digit(t[6]) && t.compare(7, 2, "\r\n") == 0) return true;
    return t.size() == 10 && t.compare(0, 7, "RTZP/1.") == 0 && digit(t[7]) && t.compare(8, 2, "\r\n") == 0;
}

RTZ450Receiver::RTZ450Receiver() {
    sentence_receiver.allow_missing_group = true;
    sentence_receiver.allow_other_destination = false;
}

std::string RTZ450Receiver::TakeLastError() {
    std::string e;
    e.swap(last_error_);
    return e;
}

bool RTZ450Receiver::LoadConfig(const std::string& path) {
    const bool ok = ReadNetworkKeys(
        path, kReceiverKeys, std::size(kReceiverKeys), "Error MCER-",
        [&](size_t key, const KeyValue& v) {
            switch (key) {
                case kRecvSfi: system_function_id = v.text; break;
                case kRecvIecIp: iec_ip = v.text; break;
                case kRecvBackupIp: backup_iec_ip = v.text; break;
                case kRecvPort: multicast_port = v.number; break;
                case kRecvRrtPort: rrt_multicast_port = v.number; break;
                case kRecvDestination: destination_sfi = v.text; break;
                case kRecvDevice: image_device = v.number; break;
                case kRecvChannel: image_channel = v.number; break;
                default: break;
            }
        },
        last_error_);
    if (!ok) return false;
    sentence_receiver.allow_missing_group = true;
    sentence_receiver.allow_other_destination = false;
    sentence_receiver.ClearQueues();
    sentence_receiver.SetOwnSfi(system_function_id);
    sentence_receiver.AddQueue(rrt_multicast_port, destination_sfi.c_str());
    return true;
}

bool RTZ450Receiver::GetImagePort(int& port) {
    if (multicast_port < 60021 || multicast_port > 60025) {
        last_error_ =
            FormatNumber("Error MCER-105: Illegal port number '%lu'", static_cast<unsigned long>(multicast_port));
        return false;
    }
    port = multicast_port;
    return true;
}

bool RTZ450Receiver::GetImageGroupAddress(std::string& address) {
    address = GroupAddressOf(multicast_port, 60021, 60030);
    if (address.empty())
        last_error_ =
            FormatNumber("Error MCER-107: Illegal port number '%lu'", static_cast<unsigned long>(multicast_port));
    return !address.empty();
}

bool RTZ450Receiver::GetSentencePort(int& port) {
    if (rrt_multicast_port < 60001 || rrt_multicast_port > 60016) {
        last_error_ =
            FormatNumber("Error MCER-105: Illegal port number '%lu'", static_cast<unsigned long>(rrt_multicast_port));
        return false;
    }
    port = rrt_multicast_port;
    return true;
}

bool RTZ450Receiver::GetSentenceGroupAddress(std::string& address) {
    address = GroupAddressOf(rrt_multicast_port, 60001, 60016);
    if (address.empty())
        last_error_ =
            FormatNumber("Error MCER-107: Illegal port number '%lu'", static_cast<unsigned long>(rrt_multicast_port));
    return !address.empty();
}

bool RTZ450Receiver::ReadDescriptor(const udp_packet& p, Descriptor& d) const {
    // The fixed part up to the type length, then the type and the
    // information text, each ended by its NUL inside the descriptor, and the
    // descriptor inside the datagram.
    if (p.length < image::kMimeType) return false;
    d.length = image::Read32(p.data + image::kDescriptorLength);
    d.device = p.data[image::kDevice];
    d.channel = p.data[image::kChannel];
    if (d.length < image::kDescriptorFixedBytes || d.length > static_cast<uint32_t>(p.length - image::kHeaderBytes))
        return false;
    const int end = image::kHeaderBytes + static_cast<int>(d.length);  // one past the descriptor's last byte
    if (p.data[end - 1] != 0) return false;
    const int typeLength = p.data[image::kTypeLength];
    if (typeLength < 1 || image::kMimeType + typeLength > end - 1) return false;
    const char* mime = reinterpret_cast<const char*>(p.data + image::kMimeType);
    d.mime.assign(mime, strnlen(mime, static_cast<size_t>(typeLength)));
    const int infoStart = image::kMimeType + typeLength;
    const char* info = reinterpret_cast<const char*>(p.data + infoStart);
    d.info.assign(info, strnlen(info, static_cast<size_t>(end - infoStart)));
    d.dataOffset = end;
    return true;
}

bool RTZ450Receiver::ProcessDatagram(int port, const uint8_t* data, int length, uint32_t lost, bool checksumBad,
                                     bool& rejected) {
    rejected = false;
    if (port == rrt_multicast_port) {
        try {
            const int32_t n = length;
            sentence_receiver.ProcessDatagram(port, data, n, static_cast<int32_t>(lost), checksumBad, &rejected);
            return true;
        } catch (const std::exception& e) {
            last_error_ = std::string("Error MCER-902: ") + e.what();
            return false;
        }
    }
    try {
        dropped_packets += lost;
        if (checksumBad) {
            ++checksum_errors;
            return true;
        }
        if (!data) return true;
        if (length < image::kHeaderBytes || length > udp_packet::kCapacity) {
            ++image_block_errors;
            return true;
        }
        if (data[5] != 0 || std::memcmp(data, "RaUdP", 5) != 0) {
            ++header_errors;
            return true;
        }
        Fragment f;
        std::memcpy(f.packet.data, data, static_cast<size_t>(length));
        f.packet.length = length;
        f.blockId = image::Read32(data + image::kBlockId);
        f.sequence = image::Read32(data + image::kSequence);
        f.maxSequence = image::Read32(data + image::kMaxSequence);
        if (image::Read16(data + image::kHeaderVersion) != image::kVersion) ++header_errors;  // still collected
        if (!IsSfiField(data + image::kSourceSfi) || !IsSfiField(data + image::kDestinationSfi)) {
            ++header_errors;
            return true;
        }
        // Meant for another station, or from one that is not ours: no trace.
        if (!(SfiIs(data + image::kDestinationSfi, "XXXXXX") ||
              SfiIs(data + image::kDestinationSfi, system_function_id)) ||
            !SfiIs(data + image::kSourceSfi, destination_sfi))
            return true;
        if (image::Read16(data + image::kMessageType) != image::kTypeBinaryFile) {
            ++header_errors;
            return true;
        }
        if (f.maxSequence == 0) {
            ++image_block_errors;
            return true;
        }
        if (f.maxSequence > kMaxSequence) {
            ++image_block_errors;
            last_error_ = FormatNumber("Error MCER-901: image of more than %lu datagrams refused", kMaxSequence);
            return false;
        }
        Descriptor d;
        if (f.sequence == 1) {
            if (f.packet.length < image::kMimeType) {
                ++image_block_errors;
                return true;
            }
            if (f.packet.data[image::kDevice] != image_device || f.packet.data[image::kChannel] != image_channel)
                return true;
            if (!ReadDescriptor(f.packet, d)) {
                ++image_block_errors;
                return true;
            }
        }
        if (!fragments_.empty() && fragments_.front().blockId == f.blockId) {
            // Room for the image and some repeats: when full, the repeats go;
            // what is still too much lies beyond the image and is refused.
            const size_t room = static_cast<size_t>(fragments_.front().maxSequence) + kRepeatSlack;
            if (fragments_.size() >= room) SortAndTest(fragments_, fragments_.front().maxSequence);
            if (fragments_.size() >= room) {
                ++image_block_errors;
                return true;
            }
            fragments_.push_back(f);
        } else {
            // A new image; an error image of a sender ends here.
            if (f.sequence == 1 && !IsRtzVersionText(d.info)) {
                ++image_block_errors;
                return true;
            }
            if (!fragments_.empty()) {
                const uint32_t held = static_cast<uint32_t>(fragments_.size());
                const uint32_t max = fragments_.front().maxSequence;
                if (max > held) dropped_packets += max - held;
                fragments_.clear();
            }
            fragments_.push_back(f);
        }
        if (f.sequence != f.maxSequence) return true;
        if (fragments_.size() == 1) {
            if (fragments_.front().sequence == 1) Complete();
            return true;
        }
        if (SortAndTest(fragments_, f.maxSequence)) {
            Complete();
        } else {
            const uint32_t held = static_cast<uint32_t>(fragments_.size());
            if (f.maxSequence > held) dropped_packets += f.maxSequence - held;
            fragments_.clear();
        }
        return true;
    } catch (const std::exception& e) {
        last_error_ = std::string("Error MCER-901: ") + e.what();
        return false;
    }
}

bool RTZ450Receiver::SortAndTest(std::vector<Fragment>& f, uint32_t maxSequence) const {
    std::stable_sort(f.begin(), f.end(), [](const Fragment& a, const Fragment& b) { return a.sequence < b.sequence; });
    f.erase(
        std::unique(f.begin(), f.end(), [](const Fragment& a, const Fragment& b) { return a.sequence == b.sequence; }),
        f.end());
    if (f.empty() || f.front().sequence != 1 || f.size() != maxSequence) return false;
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i].sequence != f[i - 1].sequence + 1) return false;
    return true;
}

void RTZ450Receiver::Complete() {
    completed_.swap(fragments_);
    fragments_.clear();
    if (WriteImageFile() && notify) notify();
}

void RTZ450Receiver::FlushImage() {
    last_error_.clear();
    if (fragments_.empty()) return;
    try {
        const uint32_t max = fragments_.front().maxSequence;
        if (SortAndTest(fragments_, max)) {
            Complete();
        } else {
            const uint32_t held = static_cast<uint32_t>(fragments_.size());
            if (max > held) dropped_packets += max - held;
        }
    } catch (const std::exception& e) { last_error_ = std::string("Error MCER-903: ") + e.what(); }
    fragments_.clear();
}

bool RTZ450Receiver::DropFile(const std::string& why, bool diskFull) {
    ++dropped_files;
    last_error_ = why;
    lost_image_ = true;
    disk_full_ = disk_full_ || diskFull;
    return false;
}

bool RTZ450Receiver::TakeLostImage() { return std::exchange(lost_image_, false); }

bool RTZ450Receiver::TakeDiskFull() { return std::exchange(disk_full_, false); }

bool RTZ450Receiver::WriteImageFile() {
    if (completed_.empty()) return false;
    const std::string block = std::to_string(completed_.front().blockId);
    try {
        Descriptor d;
        const udp_packet& first = completed_.front().packet;
        if (!ReadDescriptor(first, d) || d.device != image_device || d.channel != image_channel)
            return DropFile("Error MCER-951: route image " + block + " dropped: its first datagram is not readable");
        std::string bytes;
        bytes.append(reinterpret_cast<const char*>(first.data) + d.dataOffset,
                     static_cast<size_t>(first.length - d.dataOffset));
        for (size_t i = 1; i < completed_.size(); ++i) {
            const udp_packet& p = completed_[i].packet;
            bytes.append(reinterpret_cast<const char*>(p.data) + image::kHeaderBytes,
                         static_cast<size_t>(p.length - image::kHeaderBytes));
        }
        if (bytes.empty()) return DropFile("Error MCER-951: route image " + block + " dropped: it holds no data");
        std::string name = receive_folder + "ReceivedRoute" + std::to_string(completed_.front().blockId);
        if (d.mime == "application/xml" && d.info == "RTZ/1.0\r\n") name += ".rtz";
        if (d.mime == "application/zip" && d.info == "RTZP/1.0\r\n") name += ".rtzp";
        std::lock_guard<std::mutex> guard(lock_);
        if (!WriteTextFile(name, bytes)) {
            const bool full = errno == ENOSPC || errno == EDQUOT;
            return DropFile("Error MCER-951: cannot write '" + name + "'" + (full ? ": the disk is full" : ""), full);
        }
        received_files_.push_back(name);
        lost_image_ = false;
        return true;
    } catch (const std::exception& e) {
        return DropFile("Error MCER-951: route image " + block + " dropped: " + e.what());
    }
}

bool RTZ450Receiver::TakeReceivedFile(std::string& name) {
    if (received_files_.empty()) return false;
    name = received_files_.front();
    received_files_.pop_front();
    return true;
}

bool RTZ450Receiver::ReadSentence(int32_t& kind, char* buffer, int32_t& length) {
    try {
        return sentence_receiver.ReadQueueSentence(0, kind, buffer, length);
    } catch (const std::exception& e) {
        last_error_ = std::string("Error MCER-904: ") + e.what();
        length = 0;
        return false;
    }
}

}  // namespace rtz
