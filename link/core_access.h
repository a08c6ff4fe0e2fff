// CoreAccess: the link's use of the core, on the simulation thread only: the
// snapshot (one enumeration and one get a variable, as VarnexLink), the log
// read since the last read, and the edits of jobs (store.h).
//
// The core is bound at run time by path (varx::Client), at the simulation's
// start and given back at its end, never in the library's entry points. An
// export the core lacks leaves that operation doing nothing.
#ifndef VARNEX_LINK_CORE_ACCESS_H
#define VARNEX_LINK_CORE_ACCESS_H

#include "store.h"
#include "varx_client.h"

#include <string>

namespace vlink {

// The link's requester name in the core's log.
constexpr const char kRequester[] = "VarnexLink";

class CoreAccess : public Store {
public:
    // Binds the core at `path`; false (with the reason) when it cannot be loaded.
    bool Bind(const char* path, std::string* why);
    void Release();
    bool Bound() const { return core_.Loaded(); }
    // The core's version text ("" when it answers none).
    std::string Version();

    void Read(Snapshot* into) override;
    void ReadNewLog(std::vector<LogEntry>* into, bool* restarted) override;
    Answer Lookup(const Target& target, Vessel* vessel, Variable* variable) override;
    Answer Put(const Target& target, const Value& value, Vessel* vessel, Variable* variable) override;
    Answer Delete(const Target& target, Vessel* vessel) override;
    void ReadLog(std::vector<LogEntry>* into) override;
    void WriteLog(const std::string& line) override;

private:
    // The vessel of a target: 404 when there is none such.
    Answer Resolve(const Target& target, OBJHANDLE* handle, Vessel* vessel);
    Vessel DescribeVessel(OBJHANDLE handle);
    // Reads the value of a listed variable.
    void ReadValue(char type, const char* module, const char* name, OBJHANDLE vessel, Value* out);
    // The type of the variable under the key; 0 when there is none.
    char TypeUnder(const std::string& module, const std::string& name, OBJHANDLE vessel);
    bool ReadLogEntry(LogEntry* entry, int* cursor);

    varx::Client core_;
    varx::TextRoom<4> logRoom_;
    bool logRead_ = false;    // a marker is known
    LogEntry logMarker_;      // the newest entry at the last read
};

}  // namespace vlink

#endif
