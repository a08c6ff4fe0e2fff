// The store as the link's jobs use it, on the simulation thread: what the
// server asks of the core, behind an interface so that the server's tests
// could run it on a fake, and the engine's do.
#ifndef VARNEX_LINK_STORE_H
#define VARNEX_LINK_STORE_H

#include "engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vlink {

// A variable named by a request: its vessel by name, or by handle (`@0x...`).
struct Target {
    bool byHandle = false;
    std::string vessel;           // the name, when not by handle
    std::uintptr_t handle = 0;
    std::string module, name;
};

// The answer of an operation: an HTTP status and, for anything but 200, why.
struct Answer {
    int status = 200;
    std::string error;
};

class Store : public Source {
public:
    // The variable as stored now, into *vessel and *variable; 404 when the
    // vessel or the variable is not there.
    virtual Answer Lookup(const Target& target, Vessel* vessel, Variable* variable) = 0;
    // Stores `value` under the target (its module as the owner), then reads it
    // back as Lookup does. A variable of another type is a 409.
    virtual Answer Put(const Target& target, const Value& value, Vessel* vessel, Variable* variable) = 0;
    virtual Answer Delete(const Target& target, Vessel* vessel) = 0;
    // The whole activity log, newest first.
    virtual void ReadLog(std::vector<LogEntry>* into) = 0;
    // A line of the simulator's log.
    virtual void WriteLog(const std::string& line) = 0;
};

}  // namespace vlink

#endif
