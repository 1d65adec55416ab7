#pragma once

// The data-centre control: the one component through which the program
// speaks with the chart maker's weather data centre. The program hands it
// request documents and folder names and reads back status documents; the
// transport (internet, exchange folder, files carried by hand) is the
// control's. Strings are UTF-16. Every call answers a result code; a failure
// leaves its description in the thread's error object (error_info.h).
//
// The control reports to the program through events, delivered to the sinks
// advised on it as a dispatch id and the event's arguments.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/weatherservice/service_result.h"

namespace weatherservice {

// Class and interface identifiers under which the control is registered.
inline constexpr const char* kControlClassId = "{40C08A29-67E4-42A4-B49F-CB21389F8703}";
inline constexpr const char* kControlInterfaceId = "{F4AB91FA-D537-4BCC-A0D5-F496FD5167F2}";
inline constexpr const char* kControlEventsId = "{E8DAD412-07AB-422E-9AB3-A9E594AA5D32}";

// Events by dispatch id.
enum ControlEvent : int32_t {
    kEventQueryRequestFile = 1,     // string by reference: proposed request file -> full path to save it at
    kEventNotify = 2,               // no arguments
    kEventQuerySendFolder = 3,      // string by reference -> the send folder
    kEventQueryReceivedFolder = 4,  // string by reference -> the received folder
    kEventRequestFileSaved = 5,     // saved file's path, a second string
};

// One argument of an event, in declared order.
struct EventArg {
    enum class Type { String, StringByRef };
    Type type = Type::String;
    std::u16string value;           // Type::String
    std::u16string* ref = nullptr;  // Type::StringByRef: the sink may replace the text
};

// What a sink offers the control: one entry for every event.
class ControlEvents {
public:
    virtual ~ControlEvents() = default;
    // args holds count arguments in declared order; null when count is 0.
    virtual HRESULT Invoke(int32_t dispId, EventArg* args, int count) = 0;
};

class IDCAMControl {
public:
    virtual ~IDCAMControl() = default;

    // Called once after creation: the workstation's system id, the control's
    // working folder, the application's name and version.
    virtual HRESULT Initialize(const std::u16string& systemId, const std::u16string& workingFolder,
                               const std::u16string& appName, const std::u16string& appVersion) = 0;
    // The connection configuration document, without byte-order mark.
    virtual HRESULT SetConfiguration(const std::u16string& document) = 0;
    // The configuration document, behind a byte-order mark.
    virtual HRESULT GetConfiguration(std::u16string* document) = 0;
    // A subscription or data request document; pending from then on.
    virtual HRESULT SendRequest(const std::u16string& document) = 0;
    // S_FALSE: nothing new, no document. Other non-negative results: the
    // request's latest status document.
    virtual HRESULT PeekResponse(std::u16string* status) = 0;
    // With a target folder: stores the answer's files there and replaces the
    // document by the final status. Without one: the pending request is
    // withdrawn. After a data answer of the first generation, an empty
    // subscription request with a folder stores the subscription that came
    // with the data.
    virtual HRESULT GetResponse(std::u16string* document, const std::u16string* targetFolder) = 0;
    // A reply file carried by hand; the caller then peeks.
    virtual HRESULT LoadResponseFile(const std::u16string& path) = 0;
    // The pending request goes on.
    virtual HRESULT Continue() = 0;

    // The connection point of the events.
    virtual HRESULT Advise(ControlEvents* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
};

// Creates the installed control, as creating it by its class identifier
// does. Fails with its result when the control is not available.
HRESULT CreateDCAMControl(std::shared_ptr<IDCAMControl>* control);

}  // namespace weatherservice
