// Simulation objects of the stand-in host.
//
// Every object is a record on pages of its own (page_arena.h); the handle is the
// record's address. The record starts with a magic word, so oapiGetObjectType can
// tell a record from other readable memory, and a vessel's record holds its VESSEL
// interface too, so that a stale vessel's interface is as unreadable as its handle.
// A vessel module's vessel answers the interface its module made (ovcInit); the
// record's own VESSEL stays in place beneath it, for the vessel's time without one.
//
// A vessel's deletion runs in one order whoever asks for it (the host program, or
// the end of the frame for oapiDeleteVessel): the host program's listener, the
// event that the vessel leaves while the handle is valid (events::VesselLeaving:
// clbkDeleteVessel to every module, its MFDs closed, its module's ovcExit), its
// state forgotten, and only then its record released. What a module lets out of
// those calls is passed on once the vessel is gone, so a deletion is never half
// done.
// A focus change is announced (events::FocusChanged; during a simulation the
// host tells the two vessels concerned and every module).
#include "world.h"
#include "frames.h"
#include "page_arena.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace simhost {
namespace {

constexpr std::uint64_t kRecordMagic = 0x4F42'4A52'4543'4F52ull;  // "OBJRECOR"

struct ObjectRecord {
    std::uint64_t magic;
    int type;
    std::size_t bytes;   // size of the whole block, for its release
    VESSEL* vessel;      // placed right after the record, vessels only
    char* name;          // placed after the vessel interface
};

struct WorldState {
    std::vector<OBJHANDLE> live;
    std::vector<OBJHANDLE> vessels;   // the live vessels, in the order of `live`
    OBJHANDLE focus = nullptr;
    std::function<void(OBJHANDLE)> onVesselDeleted;
    // Released records, by address and size: where simCreateVesselAt may place a
    // new vessel.
    std::vector<std::pair<OBJHANDLE, std::size_t>> released;
    // Where MakeObject places its next record, and how much the place holds
    // (simCreateVesselAt); null: in fresh pages.
    OBJHANDLE placeAt = nullptr;
    std::size_t placeBytes = 0;
};

WorldState& World() {
    static WorldState* world = new WorldState;   // outlives every module's teardown
    return *world;
}

bool KnownType(int type) {
    switch (type) {
    case OBJTP_GENERIC: case OBJTP_CBODY: case OBJTP_STAR: case OBJTP_PLANET:
    case OBJTP_VESSEL: case OBJTP_SURFBASE:
        return true;
    default:
        return false;
    }
}

ObjectRecord* RecordOf(OBJHANDLE h) { return static_cast<ObjectRecord*>(h); }

std::size_t VesselOffset() { return (sizeof(ObjectRecord) + alignof(VESSEL) - 1) / alignof(VESSEL) * alignof(VESSEL); }

// The record's own VESSEL, placed after it.
VESSEL* OwnInterface(OBJHANDLE h) {
    return std::launder(reinterpret_cast<VESSEL*>(static_cast<char*>(h) + VesselOffset()));
}

// Takes a live object out of the world and releases its record.
void Release(OBJHANDLE hObj) {
    WorldState& w = World();
    auto it = std::find(w.live.begin(), w.live.end(), hObj);
    if (it != w.live.end()) w.live.erase(it);
    auto vessel = std::find(w.vessels.begin(), w.vessels.end(), hObj);
    if (vessel != w.vessels.end()) w.vessels.erase(vessel);
    if (w.focus == hObj) w.focus = nullptr;
    ObjectRecord* rec = RecordOf(hObj);
    rec->magic = 0;
    w.released.emplace_back(hObj, rec->bytes);
    ArenaRelease(rec, rec->bytes);
}

}  // namespace

std::vector<OBJHANDLE> LiveObjects() { return World().live; }

std::size_t LiveVesselCount() { return World().vessels.size(); }

OBJHANDLE LiveVesselAt(int index) {
    const auto& vessels = World().vessels;
    return index >= 0 && static_cast<std::size_t>(index) < vessels.size() ? vessels[static_cast<std::size_t>(index)]
                                                                          : nullptr;
}

bool IsLive(OBJHANDLE hObj) {
    const auto& live = World().live;
    return hObj != nullptr && std::find(live.begin(), live.end(), hObj) != live.end();
}

void SetVesselDeletionListener(std::function<void(OBJHANDLE)> listener) {
    World().onVesselDeleted = std::move(listener);
}

OBJHANDLE MakeObject(int objectType, const std::string& name) {
    if (!KnownType(objectType)) return nullptr;
    std::size_t vesselOffset = VesselOffset();
    std::size_t nameOffset = vesselOffset + sizeof(VESSEL);
    std::size_t bytes = nameOffset + name.size() + 1;
    WorldState& w = World();
    // A place asked for serves this record alone, not those its creation makes.
    const OBJHANDLE place = w.placeAt;
    w.placeAt = nullptr;
    char* block = static_cast<char*>(place != nullptr ? ArenaReacquire(place, w.placeBytes, bytes) : ArenaAcquire(bytes));
    if (block == nullptr) return nullptr;
    if (place != nullptr) {
        auto at = std::find_if(w.released.begin(), w.released.end(), [&](const auto& r) { return r.first == place; });
        if (at != w.released.end()) w.released.erase(at);
    }

    auto* rec = new (block) ObjectRecord{kRecordMagic, objectType, bytes, nullptr, block + nameOffset};
    std::memcpy(rec->name, name.c_str(), name.size() + 1);
    if (objectType == OBJTP_VESSEL) rec->vessel = new (block + vesselOffset) VESSEL(rec);
    World().live.push_back(rec);
    if (objectType == OBJTP_VESSEL) World().vessels.push_back(rec);
    return rec;
}

void DiscardObject(OBJHANDLE hObj) {
    if (IsLive(hObj)) Release(hObj);
}

void SetVesselInterface(OBJHANDLE hVessel, VESSEL* vessel) {
    if (IsLive(hVessel) && RecordOf(hVessel)->type == OBJTP_VESSEL)
        RecordOf(hVessel)->vessel = vessel != nullptr ? vessel : OwnInterface(hVessel);
}

const char* ObjectName(OBJHANDLE hObj) { return IsLive(hObj) ? RecordOf(hObj)->name : nullptr; }

OBJHANDLE FindObject(const char* name, bool (*match)(int objectType)) {
    if (name == nullptr) return nullptr;
    for (OBJHANDLE h : World().live)
        if (match(RecordOf(h)->type) && std::strcmp(RecordOf(h)->name, name) == 0) return h;
    return nullptr;
}

OBJHANDLE FindVessel(const std::string& name) {
    return FindObject(name.c_str(), [](int type) { return type == OBJTP_VESSEL; });
}

void ChangeFocus(OBJHANDLE hVessel) {
    WorldState& w = World();
    const OBJHANDLE old = w.focus;
    if (old == hVessel) return;
    w.focus = hVessel;
    events::FocusChanged(hVessel, old);
}

}  // namespace simhost

using namespace simhost;

extern "C" OBJHANDLE simCreateObject(int objectType, const char* name) {
    if (objectType == OBJTP_VESSEL) return simCreateVessel(name);
    return MakeObject(objectType, name != nullptr ? name : "");
}

// A bare vessel: no module to set it up, so it is made as soon as its record is.
extern "C" OBJHANDLE simCreateVessel(const char* name) {
    const OBJHANDLE h = MakeObject(OBJTP_VESSEL, name != nullptr ? name : "");
    if (h != nullptr) events::VesselMade(h);
    return h;
}

extern "C" OBJHANDLE simCreateVesselAt(OBJHANDLE departed, const char* name) {
    WorldState& w = World();
    auto at = std::find_if(w.released.begin(), w.released.end(), [&](const auto& r) { return r.first == departed; });
    if (departed == nullptr || at == w.released.end()) return nullptr;
    w.placeAt = at->first;
    w.placeBytes = at->second;
    try {
        const OBJHANDLE h = simCreateVessel(name);
        w.placeAt = nullptr;
        return h;
    } catch (...) {
        w.placeAt = nullptr;
        throw;
    }
}

extern "C" bool simDeleteObject(OBJHANDLE hObj) {
    WorldState& w = World();
    if (!IsLive(hObj)) return false;
    FirstFailure steps;
    if (RecordOf(hObj)->type == OBJTP_VESSEL) {
        steps.Run([&] {
            if (w.onVesselDeleted) w.onVesselDeleted(hObj);
        });
        ForgetDeletion(hObj);
        steps.Run([&] { events::VesselLeaving(hObj); });
    }
    ForgetObjectState(hObj);
    // The calls above may have changed the list, never released this record.
    if (IsLive(hObj)) Release(hObj);
    steps.Rethrow();
    return true;
}

extern "C" bool simBreakVesselInterface(OBJHANDLE hVessel) {
    if (!IsLive(hVessel) || RecordOf(hVessel)->type != OBJTP_VESSEL) return false;
    // An address no mapping ever has: the first page.
    RecordOf(hVessel)->vessel = reinterpret_cast<VESSEL*>(std::uintptr_t{64});
    return true;
}

extern "C" int simObjectType(OBJHANDLE hObj) {
    return IsLive(hObj) ? RecordOf(hObj)->type : OBJTP_INVALID;
}

extern "C" bool simSetFocus(OBJHANDLE hVessel) {
    if (!IsLive(hVessel) || RecordOf(hVessel)->type != OBJTP_VESSEL) return false;
    ChangeFocus(hVessel);
    return true;
}

namespace {
unsigned long long g_objectQueries = 0;   // plain data: counted before any constructor runs
}

unsigned long long simhost::ObjectQueries() { return g_objectQueries; }

// The SDK's object queries (handed here by the SDK's side, sdk/plugin_answers.cpp).
// Like the real host's, they trust the handle: a stale one is read all the same,
// and the read faults.

int simhost::RecordType(OBJHANDLE hObj) {
    ++g_objectQueries;
    if (hObj == nullptr) return OBJTP_INVALID;
    std::uint64_t magic;
    std::memcpy(&magic, hObj, sizeof magic);
    if (magic != kRecordMagic) return OBJTP_INVALID;
    int type;
    std::memcpy(&type, static_cast<char*>(hObj) + offsetof(ObjectRecord, type), sizeof type);
    return type;
}

VESSEL* simhost::RecordInterface(OBJHANDLE hVessel) {
    if (RecordType(hVessel) != OBJTP_VESSEL) return nullptr;
    return RecordOf(hVessel)->vessel;
}

VESSEL* simhost::FocusInterface() {
    OBJHANDLE focus = World().focus;
    return focus != nullptr ? RecordOf(focus)->vessel : nullptr;
}

// A VESSEL's host record is the object's record.
char* simhost::RecordName(const Vessel* record) {
    return reinterpret_cast<const ObjectRecord*>(record)->name;
}

OBJHANDLE simhost::FocusVessel() { return World().focus; }
