#pragma once

// How the control and the data centre exchange requests and answers; the
// stand-in data centre of the tests speaks the same.
//
// Internet: the configured web-service address is the base; the data centre
// knows a request by the ticket it gives back on delivery.
//   POST <base>/SendRequest          body: the request file      -> 200, the ticket
//   GET  <base>/Status?ticket=T      -> 200, the latest status file; 404 unknown ticket
//   GET  <base>/Reply?ticket=T       -> 200, the reply package; 409 not ready yet
//   POST <base>/Close?ticket=T       -> 200, the data centre forgets the request
// A failure answers a plain-text reason.
//
// Exchange folder: the control makes the ticket and writes
//   <send>/<T>.request.xml (written under a temporary name, then renamed), and
//   <send>/<T>.cancel to withdraw it; the data centre answers with
//   <received>/<T>.status.xml and, at the end, <received>/<T>.reply.
//
// By hand: the request file is saved where the program says; the reply
// package comes back as one file.
//
// Request and status files are UTF-16 little-endian behind a byte-order mark.

namespace weatherservice::exchange {

inline constexpr const char* kSendRequest = "/SendRequest";
inline constexpr const char* kStatus = "/Status";
inline constexpr const char* kReply = "/Reply";
inline constexpr const char* kClose = "/Close";
inline constexpr const char* kSystemIdHeader = "X-System-Id";

inline constexpr const char* kRequestSuffix = ".request.xml";
inline constexpr const char* kCancelSuffix = ".cancel";
inline constexpr const char* kStatusSuffix = ".status.xml";
inline constexpr const char* kReplySuffix = ".reply";

// Protocol types of the configuration.
inline constexpr int kProtocolInternet = 1;
inline constexpr int kProtocolSmtp = 2;
inline constexpr int kProtocolMapi = 3;
inline constexpr int kProtocolFolder = 4;
inline constexpr int kProtocolFiles = 5;

}  // namespace weatherservice::exchange
