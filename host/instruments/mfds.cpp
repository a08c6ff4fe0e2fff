// MFD modes and the MFDs open on vessels.
//
// One MFD per (vessel, position). The host drives each as the simulator does: it
// asks the mode's message procedure with OPENEDEX first and OPENED when that
// answers none, gives the answer its instrument and character cell and calls its
// RecallStatus (an MFD2 draws on the redraw's Sketchpad, any other MFD on its
// device context); it closes it with StoreStatus, the CLOSED message and delete
// through the virtual destructor, when it is closed, replaced, its vessel goes,
// the simulation ends or its mode's library is unloaded. An instance is taken off
// the list before it is destroyed, so whatever its destructor does to the host
// finds a consistent list; and nothing here touches a record after a call into
// a plug-in's MFD, which may open or close MFDs itself.
//
// The SDK's MFD functions work the focus vessel's MFDs by position, as the
// simulator's cockpit does. Each position remembers the mode and size last open
// there (for oapiToggleMFD_on), until its vessel goes or the simulation ends.
// oapiDisableMFDMode takes modes out of the selection for the vessel that has
// the focus then, until the focus moves to another vessel (MfdFocusChanged).
#include "instruments.h"
#include "char_cell.h"
#include "abi/plugin_abi.h"
#include "modules/modules.h"
#include "platform/platform.h"
#include "world/world.h"

#include <algorithm>
#include <cstring>

namespace simhost {
namespace {

struct ModeRecord {
    MfdMode mode;
    const void* library;
};

struct OpenMfdRecord {
    MfdAt at;
    int modeId;
    SimhostMsgProc msgproc;
    MFD* mfd;
    unsigned width, height;
    unsigned refreshes;
};

// The mode and size an MFD position showed last.
struct LastMode {
    MfdAt at;
    int modeId;
    unsigned width, height;
};

constexpr unsigned kDefaultSize = 300;
constexpr int kPositions = 12;   // left, right and the ten others
constexpr int kButtons = 12;

struct MfdRegistry {
    std::vector<ModeRecord> modes;
    std::vector<OpenMfdRecord> open;
    std::vector<LastMode> last;
    std::vector<int> disabled;        // modes taken out of the selection ...
    OBJHANDLE disabledFor = nullptr;  // ... while this vessel has the focus
    int nextId = 1000;   // well clear of the host's own modes
};

MfdRegistry& Mfds() {
    static auto* state = new MfdRegistry;
    return *state;
}

bool Same(MfdAt a, MfdAt b) { return a.vessel == b.vessel && a.position == b.position; }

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
    for (;;) {
        auto& open = Mfds().open;
        auto it = std::find_if(open.begin(), open.end(), match);
        if (it == open.end()) return;
        const OpenMfdRecord closing = *it;
        open.erase(it);
        RunModuleCode(ModeLibrary(closing), [&] {
            SimhostMfdStoreStatus(closing.mfd);
            closing.msgproc(OAPI_MSG_MFD_CLOSED, static_cast<UINT>(closing.at.position), 0, 0);
            SimhostDeleteMfd(closing.mfd);
        });
    }
}

const ModeRecord* ModeById(int id) {
    for (const ModeRecord& m : Mfds().modes)
        if (m.mode.id == id) return &m;
    return nullptr;
}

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

namespace {

bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

// What may hold an MFD: a live vessel while a simulation runs.
bool CanHoldMfd(MfdAt at, std::string* error) {
    if (!SimulationRunning()) return Fail(error, "no simulation is running");
    if (!IsLive(at.vessel) || SimhostObjectType(at.vessel) != OBJTP_VESSEL) return Fail(error, "not a live vessel");
    return true;
}

bool Disabled(MfdAt at, int modeId) {
    const MfdRegistry& s = Mfds();
    return at.vessel == s.disabledFor && std::find(s.disabled.begin(), s.disabled.end(), modeId) != s.disabled.end();
}

void Remember(MfdAt at, int modeId, unsigned width, unsigned height) {
    auto& last = Mfds().last;
    auto it = std::find_if(last.begin(), last.end(), [at](const LastMode& l) { return Same(l.at, at); });
    if (it == last.end()) {
        last.push_back({at, modeId, width, height});
    } else {
        *it = {at, modeId, width, height};
    }
}

// Opens `mode` at `at`, in place of what is open there.
bool OpenMode(MfdAt at, unsigned width, unsigned height, MfdMode m, std::string* error) {
    CloseMfd(at);
    // The mode's library may have gone with the closed MFD's destructor.
    const ModeRecord* chosen = ModeById(m.id);
    if (chosen == nullptr) return Fail(error, "no MFD mode " + m.name);
    RunningScope running(chosen->library);
    VESSEL* vessel = SimhostVesselInterface(at.vessel);
    const UINT position = static_cast<UINT>(at.position);
    const LPARAM vesselParam = reinterpret_cast<LPARAM>(vessel);
    MFDMODESPECEX description{const_cast<char*>(m.name.c_str()), m.key, m.context, m.msgproc};
    MFDMODEOPENSPEC open{static_cast<int>(width), static_cast<int>(height), &description};
    OAPI_MSGTYPE answer = 0;
    CharCell cell = DefaultCharCell(width, height);
    MFD* mfd = nullptr;
    RunModuleCode(chosen->library, [&] {
        answer = m.msgproc(OAPI_MSG_MFD_OPENEDEX, position, reinterpret_cast<WPARAM>(&open), vesselParam);
        if (answer == 0) {
            WPARAM size = static_cast<WPARAM>(width) | static_cast<WPARAM>(height) << 16;
            answer = m.msgproc(OAPI_MSG_MFD_OPENED, position, size, vesselParam);
        }
        if (answer != 0) mfd = SimhostAdoptMfd(answer, cell.width, cell.height);
    });
    if (answer == 0 || mfd == nullptr) return Fail(error, "mode " + m.name + " answered no MFD");
    // Its RecallStatus may have opened another MFD here; this one replaces it, as it came last.
    CloseMfd(at);
    Mfds().open.push_back({at, m.id, m.msgproc, mfd, width, height, 0});
    Remember(at, m.id, width, height);
    return true;
}

// The size of the MFD open at `at`, or the default.
void SizeAt(MfdAt at, unsigned* width, unsigned* height) {
    const OpenMfdRecord* r = Find(at);
    *width = r != nullptr ? r->width : kDefaultSize;
    *height = r != nullptr ? r->height : kDefaultSize;
}

// The focus vessel's MFD position, for the SDK's functions; false when there is none.
bool FocusPosition(int position, MfdAt* at) {
    if (position < 0 || position >= kPositions || !SimulationRunning() || FocusVessel() == nullptr) return false;
    *at = MfdAt{FocusVessel(), position};
    return true;
}

}  // namespace

bool OpenMfd(MfdAt at, unsigned width, unsigned height, const std::string& mode, std::string* error) {
    if (!CanHoldMfd(at, error)) return false;
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return Fail(error, "a display is 1 to 65535 pixels wide and high");
    const auto& modes = Mfds().modes;
    auto chosen = std::find_if(modes.begin(), modes.end(),
                               [&](const ModeRecord& m) { return mode.empty() || m.mode.name == mode; });
    if (chosen == modes.end()) return Fail(error, mode.empty() ? "no MFD mode is registered" : "no MFD mode " + mode);
    return OpenMode(at, width, height, chosen->mode, error);
}

bool SelectMfdMode(MfdAt at, const std::string& mode, std::string* error) {
    if (!CanHoldMfd(at, error)) return false;
    const auto& modes = Mfds().modes;
    auto chosen = std::find_if(modes.begin(), modes.end(), [&](const ModeRecord& m) { return m.mode.name == mode; });
    if (chosen == modes.end()) return Fail(error, "no MFD mode " + mode);
    if (Disabled(at, chosen->mode.id)) return Fail(error, "mode " + mode + " is disabled for the focus vessel");
    unsigned width, height;
    SizeAt(at, &width, &height);
    return OpenMode(at, width, height, chosen->mode, error);
}

int MfdModeAt(MfdAt at) {
    const OpenMfdRecord* r = Find(at);
    return r != nullptr ? r->modeId : MFD_NONE;
}

unsigned MfdButtonRefreshes(MfdAt at) {
    const OpenMfdRecord* r = Find(at);
    return r != nullptr ? r->refreshes : 0;
}

bool CloseMfd(MfdAt at) {
    if (Find(at) == nullptr) return false;
    CloseWhere([at](const OpenMfdRecord& r) { return Same(r.at, at); });
    return true;
}

bool MfdIsOpen(MfdAt at) { return Find(at) != nullptr; }

bool ReadMfdStatus(MfdAt at, FILEHANDLE scn) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    RunModuleCode(ModeLibrary(*r), [&] { SimhostMfdReadStatus(r->mfd, scn); });
    return true;
}

bool WriteMfdStatus(MfdAt at, FILEHANDLE scn) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    RunModuleCode(ModeLibrary(*r), [&] { SimhostMfdWriteStatus(r->mfd, scn); });
    return true;
}

void DestroyMfd(OAPI_MSGTYPE answer) { SimhostDeleteMfdAnswer(answer); }

bool MfdKey(MfdAt at, DWORD key) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    bool consumed = false;
    RunModuleCode(ModeLibrary(*r), [&] { consumed = SimhostMfdKey(r->mfd, key); });
    return consumed;
}

bool MfdButton(MfdAt at, int bt, int event) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return false;
    bool consumed = false;
    RunModuleCode(ModeLibrary(*r), [&] { consumed = SimhostMfdButton(r->mfd, bt, event); });
    return consumed;
}

std::optional<std::string> MfdButtonLabel(MfdAt at, int bt) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return std::nullopt;
    const char* label = nullptr;
    RunModuleCode(ModeLibrary(*r), [&] { label = SimhostMfdButtonLabel(r->mfd, bt); });
    if (label == nullptr) return std::nullopt;
    return std::string(label);
}

std::vector<MenuItem> MfdMenu(MfdAt at) {
    std::vector<MenuItem> items;
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return items;
    const MFDBUTTONMENU* menu = nullptr;
    int n = 0;
    RunModuleCode(ModeLibrary(*r), [&] { n = SimhostMfdButtonMenu(r->mfd, &menu); });
    for (int i = 0; menu != nullptr && i < n; ++i)
        items.push_back({menu[i].line1 ? menu[i].line1 : "", menu[i].line2 ? menu[i].line2 : "", menu[i].selchar});
    return items;
}

MfdFrame RedrawMfd(MfdAt at) {
    MfdFrame frame;
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return frame;
    CharCell cell = DefaultCharCell(r->width, r->height);
    frame.width = r->width;
    frame.height = r->height;
    frame.charWidth = cell.width;
    frame.charHeight = cell.height;
    RunModuleCode(ModeLibrary(*r), [&] { frame.drawn = SimhostDrawMfd(r->mfd, &frame); });
    return frame;
}

void CloseMfdsOn(OBJHANDLE vessel) {
    CloseWhere([vessel](const OpenMfdRecord& r) { return r.at.vessel == vessel; });
    // A later vessel may be given its address: it starts with none of this.
    auto& last = Mfds().last;
    last.erase(std::remove_if(last.begin(), last.end(), [vessel](const LastMode& l) { return l.at.vessel == vessel; }),
               last.end());
    if (Mfds().disabledFor == vessel) Mfds().disabledFor = nullptr;
}

void CloseAllMfds() {
    CloseWhere([](const OpenMfdRecord&) { return true; });
    Mfds().last.clear();
    Mfds().disabled.clear();
    Mfds().disabledFor = nullptr;
}

void CloseMfdsOfLibrary(const void* library) {
    CloseWhere([library](const OpenMfdRecord& r) {
        const ModeRecord* m = ModeById(r.modeId);
        return m != nullptr && m->library == library;
    });
}

void MfdFocusChanged() {
    Mfds().disabled.clear();
    Mfds().disabledFor = nullptr;
}

void DropModesOfLibrary(const void* library) {
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [library](const ModeRecord& m) { return m.library == library; }),
                modes.end());
}

DWORD KeyCodeOfLetter(char letter) {
    static const DWORD codes[26] = {
        OAPI_KEY_A, OAPI_KEY_B, OAPI_KEY_C, OAPI_KEY_D, OAPI_KEY_E, OAPI_KEY_F, OAPI_KEY_G, OAPI_KEY_H, OAPI_KEY_I,
        OAPI_KEY_J, OAPI_KEY_K, OAPI_KEY_L, OAPI_KEY_M, OAPI_KEY_N, OAPI_KEY_O, OAPI_KEY_P, OAPI_KEY_Q, OAPI_KEY_R,
        OAPI_KEY_S, OAPI_KEY_T, OAPI_KEY_U, OAPI_KEY_V, OAPI_KEY_W, OAPI_KEY_X, OAPI_KEY_Y, OAPI_KEY_Z};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return codes[letter - 'A'];
}

}  // namespace simhost

using namespace simhost;

extern "C" int SimhostRegisterMode(const char* name, DWORD key, void* context, SimhostMsgProc msgproc,
                                   const void* caller) {
    MfdRegistry& s = Mfds();
    MfdMode mode{s.nextId++, name ? name : "", key, context, msgproc};
    s.modes.push_back({mode, LibraryOf(caller)});
    return mode.id;
}

extern "C" bool SimhostUnregisterMode(int mode) {
    if (ModeById(mode) == nullptr) return false;
    CloseWhere([mode](const OpenMfdRecord& r) { return r.modeId == mode; });
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [mode](const ModeRecord& m) { return m.mode.id == mode; }),
                modes.end());
    return true;
}

// ---- The SDK's MFD functions, on the focus vessel's MFDs ------------------------------------

extern "C" int SimhostSendMfdKey(int position, DWORD key) {
    MfdAt at;
    return FocusPosition(position, &at) && MfdKey(at, key) ? 1 : 0;
}

extern "C" bool SimhostProcessMfdButton(int position, int bt, int event) {
    MfdAt at;
    return FocusPosition(position, &at) && MfdButton(at, bt, event);
}

extern "C" void SimhostRefreshMfdButtons(int position, OBJHANDLE vessel) {
    // The labels are read again at once, as the host shows them; a label read
    // that asks for another refresh is counted but reads nothing more.
    static bool reading = false;
    MfdAt at;
    if (vessel != nullptr) {
        at = MfdAt{vessel, position};
    } else if (!FocusPosition(position, &at)) {
        return;
    }
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return;
    ++r->refreshes;
    if (reading) return;
    reading = true;
    for (int bt = 0; bt < kButtons && MfdIsOpen(at); ++bt) MfdButtonLabel(at, bt);
    reading = false;
}

extern "C" void SimhostInvalidateMfd(const MFD* mfd, bool buttons) {
    // Every redraw draws afresh: only the buttons have anything to read again.
    if (!buttons) return;
    for (const OpenMfdRecord& r : Mfds().open)
        if (r.mfd == mfd) {
            SimhostRefreshMfdButtons(r.at.position, r.at.vessel);
            return;
        }
}

extern "C" int SimhostMfdModeAt(int position) {
    MfdAt at;
    return FocusPosition(position, &at) ? MfdModeAt(at) : MFD_NONE;
}

extern "C" void SimhostOpenMfdMode(int mode, int position) {
    MfdAt at;
    const ModeRecord* m = ModeById(mode);
    if (!FocusPosition(position, &at) || m == nullptr || Disabled(at, mode)) return;
    unsigned width, height;
    SizeAt(at, &width, &height);
    OpenMode(at, width, height, m->mode, nullptr);
}

extern "C" void SimhostToggleMfd(int position) {
    MfdAt at;
    if (!FocusPosition(position, &at)) return;
    if (CloseMfd(at)) return;
    // On again: in the mode it showed last, else the first one that may be selected.
    const auto& last = Mfds().last;
    auto was = std::find_if(last.begin(), last.end(), [at](const LastMode& l) { return Same(l.at, at); });
    const ModeRecord* m = was != last.end() ? ModeById(was->modeId) : nullptr;
    unsigned width = was != last.end() ? was->width : kDefaultSize;
    unsigned height = was != last.end() ? was->height : kDefaultSize;
    if (m == nullptr || Disabled(at, m->mode.id)) {
        m = nullptr;
        for (const ModeRecord& candidate : Mfds().modes)
            if (!Disabled(at, candidate.mode.id)) {
                m = &candidate;
                break;
            }
    }
    if (m != nullptr) OpenMode(at, width, height, m->mode, nullptr);
}

extern "C" void SimhostDisableMfdMode(int mode) {
    MfdRegistry& s = Mfds();
    const OBJHANDLE focus = FocusVessel();
    if (focus == nullptr) return;
    s.disabledFor = focus;
    if (std::find(s.disabled.begin(), s.disabled.end(), mode) == s.disabled.end()) s.disabled.push_back(mode);
}

extern "C" int SimhostBroadcastMfdMessage(int mode, int msg, void* data) {
    // To each of the focus vessel's MFDs of the mode, through the mode's message
    // procedure (msg, position, data, the vessel), by position; what it answers
    // is not the host's. The procedures may open or close MFDs: each position is
    // looked up again.
    int reached = 0;
    for (int position = 0; position < kPositions; ++position) {
        MfdAt at;
        if (!FocusPosition(position, &at)) return reached;
        const OpenMfdRecord* r = Find(at);
        if (r == nullptr || r->modeId != mode) continue;
        const SimhostMsgProc msgproc = r->msgproc;
        RunModuleCode(ModeLibrary(*r), [&] {
            msgproc(static_cast<UINT>(msg), static_cast<UINT>(position), reinterpret_cast<WPARAM>(data),
                    reinterpret_cast<LPARAM>(SimhostVesselInterface(at.vessel)));
        });
        ++reached;
    }
    return reached;
}
