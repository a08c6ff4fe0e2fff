// MFD modes and the MFDs open on vessels.
//
// One MFD per (vessel, position). The host owns each instance from the moment the
// mode's message procedure hands it over, and destroys it through its virtual
// destructor when it is closed, replaced, its vessel goes, the simulation ends or
// its mode's library is unloaded. An instance is taken off the list before it is
// destroyed, so whatever its destructor does to the host finds a consistent list.
#include "drawing.h"
#include "hostapp.h"
#include "host_platform.h"
#include "plugin_host.h"
#include "world.h"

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
    MFD* mfd;
    unsigned width, height;
};

struct MfdRegistry {
    std::vector<ModeRecord> modes;
    std::vector<OpenMfdRecord> open;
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

// Closes every open MFD that `match` selects.
template <typename Match>
void CloseWhere(Match match) {
    for (;;) {
        auto& open = Mfds().open;
        auto it = std::find_if(open.begin(), open.end(), match);
        if (it == open.end()) return;
        MFD* mfd = it->mfd;
        open.erase(it);
        delete mfd;
    }
}

const ModeRecord* ModeById(int id) {
    for (const ModeRecord& m : Mfds().modes)
        if (m.mode.id == id) return &m;
    return nullptr;
}

}  // namespace

std::vector<MfdMode> MfdModes() {
    std::vector<MfdMode> modes;
    for (const ModeRecord& m : Mfds().modes) modes.push_back(m.mode);
    return modes;
}

bool OpenMfd(MfdAt at, unsigned width, unsigned height, const std::string& mode, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!SimulationRunning()) return fail("no simulation is running");
    if (!IsLive(at.vessel) || oapiGetObjectType(at.vessel) != OBJTP_VESSEL) return fail("not a live vessel");
    if (width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF)
        return fail("a display is 1 to 65535 pixels wide and high");
    const auto& modes = Mfds().modes;
    auto chosen = std::find_if(modes.begin(), modes.end(),
                               [&](const ModeRecord& m) { return mode.empty() || m.mode.name == mode; });
    if (chosen == modes.end()) return fail(mode.empty() ? "no MFD mode is registered" : "no MFD mode " + mode);
    MfdMode m = chosen->mode;

    CloseMfd(at);
    VESSEL* vessel = oapiGetVesselInterface(at.vessel);
    WPARAM size = static_cast<WPARAM>(width) | static_cast<WPARAM>(height) << 16;
    OAPI_MSGTYPE answer = m.msgproc(OAPI_MSG_MFD_OPENED, static_cast<UINT>(at.position), size,
                                    reinterpret_cast<LPARAM>(vessel));
    if (answer == 0) return fail("mode " + m.name + " answered no MFD");
    Mfds().open.push_back({at, m.id, reinterpret_cast<MFD*>(answer), width, height});
    return true;
}

bool CloseMfd(MfdAt at) {
    if (Find(at) == nullptr) return false;
    CloseWhere([at](const OpenMfdRecord& r) { return Same(r.at, at); });
    return true;
}

bool MfdIsOpen(MfdAt at) { return Find(at) != nullptr; }

bool MfdKey(MfdAt at, DWORD key) {
    OpenMfdRecord* r = Find(at);
    return r != nullptr && r->mfd->ConsumeKeyBuffered(key);
}

bool MfdButton(MfdAt at, int bt, int event) {
    OpenMfdRecord* r = Find(at);
    return r != nullptr && r->mfd->ConsumeButton(bt, event);
}

std::optional<std::string> MfdButtonLabel(MfdAt at, int bt) {
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return std::nullopt;
    const char* label = r->mfd->ButtonLabel(bt);
    if (label == nullptr) return std::nullopt;
    return std::string(label);
}

std::vector<MenuItem> MfdMenu(MfdAt at) {
    std::vector<MenuItem> items;
    OpenMfdRecord* r = Find(at);
    if (r == nullptr) return items;
    const MFDBUTTONMENU* menu = nullptr;
    int n = r->mfd->ButtonMenu(&menu);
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
    auto* mfd2 = dynamic_cast<MFD2*>(r->mfd);
    if (mfd2 == nullptr) return frame;
    HostFont defaultFont(static_cast<int>(cell.height), false, kDefaultFontFace);
    RecordingSketchpad skp(&defaultFont);
    frame.drawn = mfd2->Update(&skp);
    frame.texts = std::move(skp.texts);
    return frame;
}

void CloseMfdsOn(OBJHANDLE vessel) {
    CloseWhere([vessel](const OpenMfdRecord& r) { return r.at.vessel == vessel; });
}

void CloseAllMfds() {
    CloseWhere([](const OpenMfdRecord&) { return true; });
}

void CloseMfdsOfLibrary(const void* library) {
    CloseWhere([library](const OpenMfdRecord& r) {
        const ModeRecord* m = ModeById(r.modeId);
        return m != nullptr && m->library == library;
    });
}

void DropModesOfLibrary(const void* library) {
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [library](const ModeRecord& m) { return m.library == library; }),
                modes.end());
}

}  // namespace simhost

using namespace simhost;

int oapiRegisterMFDMode(MFDMODESPECEX& description) {
    MfdRegistry& s = Mfds();
    MfdMode mode{s.nextId++, description.name ? description.name : "", description.key, description.context, description.msgproc};
    s.modes.push_back({mode, LibraryOf(VARX_CALLER_ADDRESS())});
    return mode.id;
}

bool oapiUnregisterMFDMode(int mode) {
    if (ModeById(mode) == nullptr) return false;
    CloseWhere([mode](const OpenMfdRecord& r) { return r.modeId == mode; });
    auto& modes = Mfds().modes;
    modes.erase(std::remove_if(modes.begin(), modes.end(), [mode](const ModeRecord& m) { return m.mode.id == mode; }),
                modes.end());
    return true;
}

MFD::MFD(DWORD w, DWORD h, VESSEL* vessel) : W(w), H(h), pV(vessel) {}
MFD::~MFD() = default;
bool MFD::ConsumeKeyBuffered(DWORD) { return false; }
bool MFD::ConsumeKeyImmediate(char*) { return false; }
bool MFD::ConsumeButton(int, int) { return false; }
char* MFD::ButtonLabel(int) { return nullptr; }
int MFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
    if (menu != nullptr) *menu = nullptr;
    return 0;
}
void MFD::ReadStatus(FILEHANDLE) {}
void MFD::WriteStatus(FILEHANDLE) const {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}

MFD2::MFD2(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel) {
    CharCell cell = DefaultCharCell(w, h);
    cw = cell.width;
    ch = cell.height;
}
MFD2::~MFD2() = default;
void MFD2::Update(HDC) {}
bool MFD2::Update(oapi::Sketchpad*) { return false; }

bool MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
    // In the font the caller selected; colour and alignment stay as the title left them.
    if (skp == nullptr || title == nullptr) return false;
    skp->SetTextColor(kTitleColour);
    skp->SetTextAlign(oapi::Sketchpad::LEFT, oapi::Sketchpad::TOP);
    return skp->Text(static_cast<int>(cw / 2), static_cast<int>(ch / 4), title, static_cast<int>(std::strlen(title)));
}
