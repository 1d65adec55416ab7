// What peers send to the network servers, chosen by the first byte:
//   0: a line-server chunk ("$PODN" requests), every value within its bounds;
//   1: an FTP control stream, cut into arrivals at 0xFF bytes, through the
//      command reader, with the name a STOR argument would be stored under
//      (a plain file name, never a path out of the folder).

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/files/scratch_file.h"
#include "platform/net/ftp_command.h"
#include "platform/net/ftp_server.h"
#include "platform/net/line_request.h"
#include "platform/net/upload_name.h"

using fuzzfiles::Require;

namespace {

void LineChunk(std::string_view chunk) {
    const net::LineRequest r = net::ParseLineRequest(chunk);
    Require(std::isfinite(r.latitude) && std::fabs(r.latitude) <= 90.0);
    Require(std::isfinite(r.longitude) && std::fabs(r.longitude) <= 180.0);
    for (double v : r.reals) Require(std::isfinite(v));
    if (r.kind == net::LineRequestKind::kSetup) {
        Require(r.width >= net::kMinViewSide && r.width <= net::kMaxViewSide);
        Require(r.height >= net::kMinViewSide && r.height <= net::kMaxViewSide);
        Require(r.colourScheme >= 0 && r.colourScheme <= 2);
    }
    Require(r.acknowledgedIds.size() <= chunk.size());
}

void StoredName(const std::string& requested) {
    const auto stored = net::StoredUploadName(requested);
    if (!stored) return;
    Require(!stored->empty() && stored->size() <= net::kMaxUploadNameLength + 8);
    Require(stored->front() != '.');
    for (unsigned char c : *stored) Require(c >= 0x20 && c != 0x7F && c != '/' && c != '\\');
}

void FtpStream(std::string_view stream) {
    constexpr std::size_t kLimit = net::FtpServer::kMaxCommandLine;
    net::FtpCommandReader reader(kLimit);
    while (!stream.empty()) {
        const std::size_t cut = stream.find('\xff');
        reader.Append(stream.substr(0, cut));
        stream.remove_prefix(cut == std::string_view::npos ? stream.size() : cut + 1);
        for (;;) {
            net::FtpCommand command;
            const net::FtpLineResult next = reader.Next(&command);
            if (next == net::FtpLineResult::kTooLong) return;  // the session ends
            if (next == net::FtpLineResult::kNeedMore) break;
            Require(command.verb.size() + command.argument.size() <= kLimit);
            Require(command.verb.find(' ') == std::string::npos);
            for (char c : command.verb) Require(!(c >= 'a' && c <= 'z'));
            if (command.verb == "STOR") StoredName(command.argument);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) LineChunk(rest);
    else FtpStream(rest);
    return 0;
}
