#pragma once

// What the user objects ask of the RTZ route exchange: reading an RTZ or
// RTZP file into a route record and writing a route record as one. The
// route exchange sets an implementation (see TDbObj::rtz); while none is
// set, RTZ import and export report that RTZ is not available.
//
// The four steps mirror the route exchange's manager so that the messages
// can name the step that failed; each answers false with the reason.

#include <string>

namespace shell {
struct R_typ;
}  // namespace shell

namespace userobjects {

class RtzHandOff {
public:
    virtual ~RtzHandOff() = default;
    // Reads and checks the file (".rtz", or ".rtzp" packages).
    virtual bool Load(const std::string& file, std::string* reason) = 0;
    // The loaded document into the route record (waypoints, leg types,
    // defaults, from/to/owner/tags, id when the document carries one).
    virtual bool ToRoute(shell::R_typ* route, std::string* reason) = 0;
    // A document made from the route record.
    virtual bool FromRoute(const shell::R_typ& route, std::string* reason) = 0;
    // Writes that document; a name ending in ".rtzp" writes a package.
    virtual bool Save(const std::string& file, std::string* reason) = 0;
    // Drops the document held.
    virtual void Free() = 0;
};

}  // namespace userobjects
