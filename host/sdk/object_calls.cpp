// The SDK's object calls: enumeration by index and by name, the focus, bases,
// and vessels made by modules (deletion, with the simulator's timing, is the
// frame's: world/frames.cpp, sdk/time_calls.cpp).
//
// Indexes and name searches follow creation order; a name names the first live
// object made with it. The celestial bodies (the "gbodies") are the planets,
// stars and other celestial bodies. Bases stand on no planet of their own here:
// a base is found by its name on any live planet.
#include "files/files.h"
#include "world/world.h"


namespace {

using simhost::IsCelestialBody;
using simhost::LiveObjects;

template <typename Match>
std::vector<OBJHANDLE> ObjectsWhere(Match match) {
    std::vector<OBJHANDLE> found;
    for (OBJHANDLE h : LiveObjects())
        if (match(simObjectType(h))) found.push_back(h);
    return found;
}

OBJHANDLE ByIndex(const std::vector<OBJHANDLE>& objects, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < objects.size() ? objects[static_cast<std::size_t>(index)]
                                                                            : nullptr;
}

bool AnyType(int) { return true; }
bool VesselType(int type) { return type == OBJTP_VESSEL; }

// A vessel made for a module; the reason it was not goes to the log.
OBJHANDLE Create(const char* name, const char* classname, const void* status) {
    std::string why;
    OBJHANDLE h = simhost::CreateVessel(name != nullptr ? name : "", classname != nullptr ? classname : "", &why,
                                        status);
    if (h == nullptr) simhost::WriteLog(("oapiCreateVessel: no vessel " + std::string(name ? name : "") + ": " + why).c_str());
    return h;
}

}  // namespace

OBJHANDLE oapiGetObjectByName(char* name) { return simhost::FindObject(name, AnyType); }
OBJHANDLE oapiGetObjectByIndex(int index) { return ByIndex(LiveObjects(), index); }
DWORD oapiGetObjectCount() { return static_cast<DWORD>(LiveObjects().size()); }

void oapiGetObjectName(OBJHANDLE hObj, char* name, int n) {
    if (name == nullptr || n <= 0) return;
    // As the simulator's, it reads through the handle: a stale one faults.
    const char* own = simhost::RecordType(hObj) != OBJTP_INVALID ? simhost::RecordName(static_cast<Vessel*>(hObj)) : "";
    int i = 0;
    for (; own[i] != '\0' && i < n - 1; ++i) name[i] = own[i];
    name[i] = '\0';
}

OBJHANDLE oapiGetVesselByName(char* name) { return simhost::FindObject(name, VesselType); }
OBJHANDLE oapiGetVesselByIndex(int index) { return simhost::LiveVesselAt(index); }
DWORD oapiGetVesselCount() { return static_cast<DWORD>(simhost::LiveVesselCount()); }
bool oapiIsVessel(OBJHANDLE hVessel) { return simObjectType(hVessel) == OBJTP_VESSEL; }

OBJHANDLE oapiGetFocusObject() { return simhost::FocusVessel(); }

OBJHANDLE oapiSetFocusObject(OBJHANDLE hVessel) {
    if (simObjectType(hVessel) != OBJTP_VESSEL) return nullptr;
    const OBJHANDLE old = simhost::FocusVessel();
    simhost::ChangeFocus(hVessel);
    return old;
}

OBJHANDLE oapiGetGbodyByName(char* name) { return simhost::FindObject(name, IsCelestialBody); }
OBJHANDLE oapiGetGbodyByIndex(int index) { return ByIndex(ObjectsWhere(IsCelestialBody), index); }
DWORD oapiGetGbodyCount() { return static_cast<DWORD>(ObjectsWhere(IsCelestialBody).size()); }

OBJHANDLE oapiGetBaseByName(OBJHANDLE hPlanet, char* name) {
    if (simObjectType(hPlanet) != OBJTP_PLANET) return nullptr;
    return simhost::FindObject(name, [](int type) { return type == OBJTP_SURFBASE; });
}

OBJHANDLE oapiCreateVessel(const char* name, const char* classname, const VESSELSTATUS& status) {
    // The older status has no version to tell clbkSetStateEx what it is: the
    // host applies it itself, once the vessel is made.
    OBJHANDLE h = Create(name, classname, nullptr);
    if (h != nullptr) simhost::ApplyVesselStatus(h, status);
    return h;
}

OBJHANDLE oapiCreateVesselEx(const char* name, const char* classname, const void* status) {
    return Create(name, classname, status);
}
