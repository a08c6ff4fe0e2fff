// Simulation objects of the stand-in host.
//
// Every object is a record on pages of its own (page_arena.h); the handle is the
// record's address. The record starts with a magic word, so oapiGetObjectType can
// tell a record from other readable memory, and a vessel's record holds its VESSEL
// interface too, so that a stale vessel's interface is as unreadable as its handle.
#include "simworld.h"
#include "plugin_abi.h"
#include "hostapp.h"
#include "page_arena.h"
#include "plugin_host.h"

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
    OBJHANDLE focus = nullptr;
    std::function<void(OBJHANDLE)> onVesselDeleted;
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

}  // namespace

std::vector<OBJHANDLE> LiveObjects() { return World().live; }

bool IsLive(OBJHANDLE hObj) {
    const auto& live = World().live;
    return hObj != nullptr && std::find(live.begin(), live.end(), hObj) != live.end();
}

void SetVesselDeletionListener(std::function<void(OBJHANDLE)> listener) {
    World().onVesselDeleted = std::move(listener);
}

}  // namespace simhost

using namespace simhost;

extern "C" OBJHANDLE simCreateObject(int objectType, const char* name) {
    if (!KnownType(objectType)) return nullptr;
    if (name == nullptr) name = "";
    std::size_t nameLen = std::strlen(name);
    std::size_t vesselOffset = (sizeof(ObjectRecord) + alignof(VESSEL) - 1) / alignof(VESSEL) * alignof(VESSEL);
    std::size_t nameOffset = vesselOffset + sizeof(VESSEL);
    std::size_t bytes = nameOffset + nameLen + 1;
    char* block = static_cast<char*>(ArenaAcquire(bytes));
    if (block == nullptr) return nullptr;

    auto* rec = new (block) ObjectRecord{kRecordMagic, objectType, bytes, nullptr, block + nameOffset};
    std::memcpy(rec->name, name, nameLen + 1);
    if (objectType == OBJTP_VESSEL) rec->vessel = new (block + vesselOffset) VESSEL(rec);
    World().live.push_back(rec);
    return rec;
}

extern "C" OBJHANDLE simCreateVessel(const char* name) {
    return simCreateObject(OBJTP_VESSEL, name);
}

extern "C" bool simDeleteObject(OBJHANDLE hObj) {
    WorldState& w = World();
    auto it = std::find(w.live.begin(), w.live.end(), hObj);
    if (hObj == nullptr || it == w.live.end()) return false;
    ObjectRecord* rec = RecordOf(hObj);
    if (rec->type == OBJTP_VESSEL && w.onVesselDeleted) w.onVesselDeleted(hObj);
    // The listener may have changed the list.
    it = std::find(w.live.begin(), w.live.end(), hObj);
    if (it != w.live.end()) w.live.erase(it);
    if (w.focus == hObj) w.focus = nullptr;
    rec->magic = 0;
    ArenaRelease(rec, rec->bytes);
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
    if (World().focus != hVessel) simhost::MfdFocusChanged();
    World().focus = hVessel;
    return true;
}

namespace {
unsigned long long g_objectQueries = 0;   // plain data: counted before any constructor runs
}

unsigned long long simhost::ObjectQueries() { return g_objectQueries; }

// The SDK's object queries (sdk_queries.cpp hands them here). Like the real
// host's, they trust the handle: a stale one is read all the same, and the read
// faults.

extern "C" int SimhostObjectType(OBJHANDLE hObj) {
    ++g_objectQueries;
    if (hObj == nullptr) return OBJTP_INVALID;
    std::uint64_t magic;
    std::memcpy(&magic, hObj, sizeof magic);
    if (magic != kRecordMagic) return OBJTP_INVALID;
    int type;
    std::memcpy(&type, static_cast<char*>(hObj) + offsetof(ObjectRecord, type), sizeof type);
    return type;
}

extern "C" VESSEL* SimhostVesselInterface(OBJHANDLE hVessel) {
    if (SimhostObjectType(hVessel) != OBJTP_VESSEL) return nullptr;
    return RecordOf(hVessel)->vessel;
}

extern "C" VESSEL* SimhostFocusInterface(void) {
    OBJHANDLE focus = World().focus;
    return focus != nullptr ? RecordOf(focus)->vessel : nullptr;
}

// A VESSEL's host record is the object's record.
extern "C" char* SimhostRecordName(const Vessel* record) {
    return reinterpret_cast<const ObjectRecord*>(record)->name;
}

OBJHANDLE simhost::FocusVessel() { return World().focus; }
