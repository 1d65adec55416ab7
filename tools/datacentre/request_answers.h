#pragma once

// The documents and files of the data centre's answers, for one request.

#include <string>

#include "platform/weatherservice/reply_package.h"

namespace datacentre {

enum class RequestKind { Subscription42, Subscription45, Data42, Data45 };

// What a request file asks for; false when it is no request document.
bool ClassifyRequest(const std::string& text, RequestKind* kind);

// The status document file (UTF-16 with mark) at a percentage; state 1
// waiting, 2 arriving, 3 done.
bool StatusFile(const std::string& requestText, RequestKind kind, int percentage, int requestNumber, std::string* file,
                std::string* reason);

// The complete answer: the final status and the files.
bool ReplyPackageFor(const std::string& requestText, RequestKind kind, const std::string& ticket, int requestNumber,
                     weatherservice::ReplyPackage* package, std::string* reason);

}  // namespace datacentre
