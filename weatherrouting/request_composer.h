#pragma once

// The routing request for the active route: composed from the request
// page's values and written into the exchange directory as UTF-16 with a
// byte-order mark, named after its request id with the extension ".req".
// In demo mode the prepared answers of three voyages are copied instead.

#include <filesystem>
#include <memory>
#include <string>

#include "shell/route_types.h"
#include "weatherrouting/documents/routing_xml.h"
#include "weatherrouting/routing_settings.h"

namespace SWRouting {

struct RequestInputs {
    RequestPageValues page;
    std::string routeName;    // edtReqRtName
    double departure = 0;     // date-time as entered (workstation clock)
    double targetArrival = 0; // items 1 and 4
};

// A new request id: a GUID without braces, lower case.
std::string NewRequestId();

// The request document, or null with the reason in *error. A typed number
// that does not read stops the composition (it is never left out silently).
std::unique_ptr<Request> ComposeRequest(const shell::R_typ* activeRoute, const RequestInputs& inputs,
                                        const std::string& requestId, std::string* error);

// The fixed id of a demonstration voyage for the route name and goal, or
// the given id.
std::string DemoRequestId(const std::string& routeName, int optimizeFor, const std::string& requestId);

// The request's text as the service reads it.
std::string RequestText(const Request& request);

struct SendResult {
    bool ok = false;
    std::filesystem::path requestFile;  // the ".req" written; empty for a demo answer
    std::string error;                  // why not, when not ok
};

// Composes and writes the request. demoFolder holds the prepared answers
// ("<id>.prc", "<id>.rsp") used in demo mode.
SendResult SendRoutingRequest(const shell::R_typ* activeRoute, const RequestInputs& inputs,
                              const std::filesystem::path& exchangeDir, bool demoMode,
                              const std::filesystem::path& demoFolder);

}  // namespace SWRouting
