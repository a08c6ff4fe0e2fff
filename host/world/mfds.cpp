// MFD modes and the MFDs open on vessels.
//
// One MFD per (vessel, position). The host drives each as the simulator does: it
// asks the mode's message procedure with OPENEDEX first and OPENED when that
// answers none, casts the answer to MFD2, sets its character cell and calls its
// RecallStatus; it closes it with StoreStatus, the CLOSED message and delete
// through the virtual destructor, when it is closed, replaced, its vessel goes,
// the simulation ends or its mode's library is unloaded. An instance is taken off
// the list before it is destroyed, so whatever its destructor does to the host
// finds a consistent list.
#include "drawing.h"
#include "hostapp.h"
#include "host_platform.h"
#include "plugin_abi.h"
#include "plugin_host.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

// The library is the one the mode was registered from. It decides which modes and open MFDs go
// when a library is unloaded, and which module is named as running while the mode's code is
// called.
struct ModeRecord {
    MfdMode mode;
    const void* library;
};

// The message procedure is copied from the mode, so closing can send its message without looking
// the mode up. The size is the one given at opening, which every redraw uses again.
struct OpenMfdRecord {
    MfdAt at;
    int modeId;
    SimhostMsgProc msgproc;
    MFD2* mfd;
    unsigned width, height;
};

struct MfdRegistry {
    std::vector<ModeRecord> modes;
    std::vector<OpenMfdRecord> open;
    // Counts up only, so the id of a removed mode is not given to a later one: the first mode gets
    // 1000, the next 1001.
    int nextId = 1000;   // well clear of the host's own modes
};

MfdRegistry& Mfds() {
    // Allocated once and not deleted, so the registry outlasts static destruction at program exit.
    static auto* state = new MfdRegistry;
    return *state;
}

bool Same(MfdAt a, MfdAt b) { return a.vessel == b.vessel && a.position == b.position; }

// The pointer is into the vector of open MFDs: opening or closing any MFD may invalidate it, so
// use it at once and don't keep it.
OpenMfdRecord* Find(MfdAt at) {
    for (OpenMfdRecord& r : Mfds().open)
        if (Same(r.at, at)) return &r;
    return nullptr;
}

// The library of an open MFD's mode, whose code its calls run.
const void* ModeLibrary(const OpenMfdRecord& r);

// Closes every open MFD that `match` selects.
template <typename Match>
void CloseWhere(Match match) {
    // Searches from the beginning after each close, because the module code run below may itself
    // open or close MFDs and so invalidate any iterator.
    for (;;) {
        auto& open = Mfds().open;
        auto it = std::find_if(open.begin(), open.end(), match);
        if (it == open.end()) return;
        // A copy, since the erase below destroys the element while its MFD and message procedure
        // are still needed.
        const OpenMfdRecord closing = *it;
        open.erase(it);
        RunningScope running(ModeLibrary(closing));
        SimhostMfdStoreStatus(closing.mfd);
        closing.msgproc(OAPI_MSG_MFD_CLOSED, static_cast<UINT>(closing.at.position), 0, 0);
        SimhostDeleteMfd(closing.mfd);
    }
}

const ModeRecord* ModeById(int id) {
    for (const ModeRecord& m : Mfds().modes)
        if (m.mode.id == id) return &m;
    return nullptr;
}

// Null once the mode is no longer registered, so MFDs must be closed while their mode is still in
// the list.
const void* ModeLibrary(const OpenMfdRecord& r) {
    const ModeRecord* m = ModeById(r.modeId);
    return m != nullptr ? m->library : nullptr;
}

}  // namespace

std::vector<MfdMode> MfdModes() {
    std::vector<MfdMode> modes;
    for (const ModeRecord& m : Mfds().modes) modes.push_back(m.mode);
    return modes;
}

bool OpenMfd(MfdAt at, unsigned width, unsigned height, const std::string& mode, std::string* error) {
    // Stores the reason when the caller wants one and returns false, so that each check can return
    // its result directly.
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!SimulationRunning()) return fail("no simulation is running");
    if (!IsLive(at.vessel) || SimhostObjectType(at.vessel) != OBJTP_VESSEL) return fail("not a live vessel");
    // The upper limit lets each dimension fit the 16 bits it gets in the OPENED message below.
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return fail("a display is 1 to 65535 pixels wide and high");
    const auto& modes = Mfds().modes;
    // An empty name takes the mode registered first; among modes of the same name, the earliest
    // wins.
    auto chosen = std::find_if(modes.begin(), modes.end(),
                               [&](const ModeRecord& m) { return mode.empty() || m.mode.name == mode; });
    if (chosen == modes.end()) return fail(mode.empty() ? "no MFD mode is registered" : "no MFD mode " + mode);
    MfdMode m = chosen->mode;

    // Comes after the checks, so a bad size or an unknown mode leaves the MFD already there open.
    // If the new mode then answers no MFD, the position stays empty.
    CloseMfd(at);
    RunningScope running(chosen->library);
    VESSEL* vessel = SimhostVesselInterface(at.vessel);
    const UINT position = static_cast<UINT>(at.position);
    const LPARAM vesselParam = reinterpret_cast<LPARAM>(vessel);
    // The name points into the local copy m, which lives until this function returns; the cast is
    // there because the SDK's field is not const.
    MFDMODESPECEX description{const_cast<char*>(m.name.c_str()), m.key, m.context, m.msgproc};
    MFDMODEOPENSPEC open{static_cast<int>(width), static_cast<int>(height), &description};
    OAPI_MSGTYPE answer = m.msgproc(OAPI_MSG_MFD_OPENEDEX, position, reinterpret_cast<WPARAM>(&open), vesselParam);
    if (answer == 0) {
        // Width in the low 16 bits, height above them: 256 by 200 gives 200 * 65536 + 256 =
        // 13107456.
        WPARAM size = static_cast<WPARAM>(width) | static_cast<WPARAM>(height) << 16;
        answer = m.msgproc(OAPI_MSG_MFD_OPENED, position, size, vesselParam);
    }
    if (answer == 0) return fail("mode " + m.name + " answered no MFD");
    CharCell cell = DefaultCharCell(width, height);
    MFD2* mfd = SimhostAdoptMfd(answer, cell.width, cell.height);
    if (mfd == nullptr) return fail("mode " + m.name + " answered an MFD that is no MFD2");
    // Listed only once it has been adopted, so a failed opening leaves no record behind.
    Mfds().open.push_back({at, m.id, m.msgproc, mfd, width, height});
    return true;
}

bool CloseMfd(MfdAt at) {
    if (Find(at) == nullptr) return false;
    CloseWhere([at](const OpenMfdRecord& r) { return Same(r.at, at); });
    return true;
}

bool MfdIsOpen(MfdAt at) { return Find(at) != nullptr; }

void DestroyMfd(OAPI_MSGTYPE answer) { SimhostDeleteMfdAnswer(answer); }

// False when no MFD is open there, and otherwise whatever the MFD itself answers for the key.
bool MfdKey(MfdAt at, DWORD key) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    RunningScope running(ModeLibrary(*r));
    return SimhostMfdKey(r->mfd, key);
}

bool MfdButton(MfdAt at, int bt, int event) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    RunningScope running(ModeLibrary(*r));
    return SimhostMfdButton(r->mfd, bt, event);
}

// No value means either no open MFD or no label for that button. The text is copied, so the caller
// holds no pointer into the module's memory.
std::optional<std::string> MfdButtonLabel(MfdAt at, int bt) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return std::nullopt;
    RunningScope running(ModeLibrary(*r));
    const char* label = SimhostMfdButtonLabel(r->mfd, bt);
    if (label == nullptr) return std::nullopt;
    return std::string(label);
}

std::vector<MenuItem> MfdMenu(MfdAt at) {
    std::vector<MenuItem> items;
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return items;
    RunningScope running(ModeLibrary(*r));
    const MFDBUTTONMENU* menu = nullptr;
    int n = SimhostMfdButtonMenu(r->mfd, &menu);
    // A null menu gives an empty list whatever the count, and a null line becomes an empty string.
    for (int i = 0; menu != nullptr && i < n; ++i)
        items.push_back({menu[i].line1 ? menu[i].line1 : "", menu[i].line2 ? menu[i].line2 : "", menu[i].selchar});
    return items;
}

// Without an open MFD the frame comes back as constructed. Otherwise its size and character cell
// are filled in before drawing, as the draw call receives the frame.
MfdFrame RedrawMfd(MfdAt at) {
    MfdFrame frame;
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return frame;
    CharCell cell = DefaultCharCell(r->width, r->height);
    frame.width = r->width;
    frame.height = r->height;
    frame.charWidth = cell.width;
    frame.charHeight = cell.height;
    RunningScope running(ModeLibrary(*r));
    frame.drawn = SimhostDrawMfd(r->mfd, &frame, static_cast<int>(cell.height));
    return frame;
}

void CloseMfdsOn(OBJHANDLE vessel) {
    CloseWhere([vessel](const OpenMfdRecord& r) { return r.at.vessel == vessel; });
}

void CloseAllMfds() {
    CloseWhere([](const OpenMfdRecord&) { return true; });
}

// Finds each MFD's library through its mode, so it must run before DropModesOfLibrary; afterwards
// it would match nothing.
void CloseMfdsOfLibrary(const void* library) {
    CloseWhere([library](const OpenMfdRecord& r) {
        const ModeRecord* m = ModeById(r.modeId);
        return m != nullptr && m->library == library;
    });
}

// Removes the modes only and closes no MFD. UnloadModule calls it after the library's detach code
// has run, so modes registered as late as that go too.
void DropModesOfLibrary(const void* library) {
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [library](const ModeRecord& m) { return m.library == library; }),
                modes.end());
}

}  // namespace simhost

using namespace simhost;

// The owning library is found from the caller's address, and a null name is stored as an empty
// one. The id returned is what SimhostUnregisterMode takes.
extern "C" int SimhostRegisterMode(const char* name, DWORD key, void* context, SimhostMsgProc msgproc,
                                   const void* caller) {
    MfdRegistry& s = Mfds();
    MfdMode mode{s.nextId++, name ? name : "", key, context, msgproc};
    s.modes.push_back({mode, LibraryOf(caller)});
    return mode.id;
}

extern "C" bool SimhostUnregisterMode(int mode) {
    if (ModeById(mode) == nullptr) return false;
    // Closed before the mode is erased, because closing looks up the mode's library to name the
    // running module.
    CloseWhere([mode](const OpenMfdRecord& r) { return r.modeId == mode; });
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [mode](const ModeRecord& m) { return m.mode.id == mode; }),
                modes.end());
    return true;
}
