// The host's side that plug-ins see in the simulator's C++ ABI (plugin_abi.h):
// the SDK's base classes, registrations and the MFD functions, the module
// support's calls, and the host's calls of plug-in objects (the drawing side is
// sketchpad.cpp). Nothing here keeps state of its own; it is handed to the
// host's rooms.
#include "instrument_user.h"
#include "plugin_abi.h"
#include "../sdk_support/module_support.h"

// The address a call returns to: in the code of whoever called.
#ifdef _MSC_VER
#  include <intrin.h>
// A macro, not a function, so that it expands inside the registration function itself. Wrapped in
// a helper, it could give an address in this file instead of one in the plug-in that called.
#  define SIMHOST_CALLER() _ReturnAddress()
#else
#  define SIMHOST_CALLER() __builtin_return_address(0)
#endif

namespace {

// The three channels are equal, so the value means the same colour in red-green-blue and in
// blue-green-red order.
constexpr DWORD kTitleColour = 0xE0E0E0;   // MFD2::Title's light grey

}  // namespace

// ---- The SDK's base classes --------------------------------------------------------

namespace oapi {

ModuleNV::ModuleNV(HINSTANCE hDLL) : version(0), hModule(hDLL) {}

Module::Module(HINSTANCE hDLL) : ModuleNV(hDLL) {}
Module::~Module() {}
// The callbacks do nothing by default, so a plug-in overrides just those it needs and the
// SimhostNotify functions below can call them on a module without asking what it implements.
void Module::clbkSimulationStart(RenderMode) {}
void Module::clbkSimulationEnd() {}
void Module::clbkPreStep(double, double, double) {}
void Module::clbkPostStep(double, double, double) {}
void Module::clbkTimeJump(double, double, double) {}
void Module::clbkFocusChanged(OBJHANDLE, OBJHANDLE) {}
void Module::clbkTimeAccChanged(double, double) {}
void Module::clbkNewVessel(OBJHANDLE) {}
void Module::clbkDeleteVessel(OBJHANDLE) {}
void Module::clbkVesselJump(OBJHANDLE) {}
void Module::clbkPause(bool) {}
// The input callbacks answer false unless overridden. For the two keyboard ones,
// SimhostModuleKeysImmediate and SimhostModuleKeyBuffered hand that answer on to the host.
bool Module::clbkProcessMouse(UINT, DWORD, DWORD, DWORD) { return false; }
bool Module::clbkProcessKeyboardImmediate(char[256], bool) { return false; }
bool Module::clbkProcessKeyboardBuffered(DWORD, char[256], bool) { return false; }

}  // namespace oapi

// The character cell is 0 by 0 and the instrument null until SimhostAdoptMfd attaches them. That
// happens after construction, so a derived constructor can't lay out text by cw and ch yet.
MFD::MFD(DWORD w, DWORD h, VESSEL* vessel) : W(w), H(h), cw(0), ch(0), pV(vessel), instr(nullptr) {}
MFD::~MFD() {}
bool MFD::ConsumeKeyBuffered(DWORD) { return false; }
bool MFD::ConsumeKeyImmediate(char*) { return false; }
bool MFD::ConsumeButton(int, int) { return false; }
char* MFD::ButtonLabel(int) { return nullptr; }
// The menu pointer is optional: a caller that wants just the count may pass null. Otherwise it is
// set to null along with the count of 0, so the caller's variable isn't left unset.
int MFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
    if (menu != nullptr) *menu = nullptr;
    return 0;
}
void MFD::WriteStatus(FILEHANDLE) const {}
void MFD::ReadStatus(FILEHANDLE) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}

// The flag picks what is to be redrawn: false for the display, true for the button labels.
void MFD::InvalidateDisplay() { SimhostInvalidateMfd(this, false); }
void MFD::InvalidateButtons() { SimhostInvalidateMfd(this, true); }
void MFD::Title(HDC hDC, const char* title) const { SimhostGdiTitle(hDC, cw, title); }
HPEN MFD::SelectDefaultPen(HDC hDC, DWORD i) const { return SimhostGdiSelectDefaultPen(hDC, i); }
HFONT MFD::SelectDefaultFont(HDC hDC, DWORD i) const { return SimhostGdiSelectDefaultFont(hDC, i, cw, ch); }

MFD2::MFD2(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel) {}
MFD2::~MFD2() {}

void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
    // In the font and alignment the caller set; the colour stays for later texts.
    if (skp == nullptr || title == nullptr) return;
    // Text takes an explicit length, so the terminating zero is found first and isn't counted.
    int len = 0;
    while (title[len] != '\0') ++len;
    skp->SetTextColor(kTitleColour);
    // Half a character cell in from the left edge, on the top row. The division drops the
    // remainder: a cell 9 wide starts the title at x = 4.
    skp->Text(static_cast<int>(cw / 2), 0, title, len);
}

// GraphMFD's graphs are the host's (instruments/gdi_mfd.cpp).
GraphMFD::GraphMFD(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel), ngraph(0), graph(nullptr) {}
// Passes the addresses of the array and its count, since adding a graph may change both. The
// functions below pass the two by value and work on the graphs already there.
int GraphMFD::AddGraph() { return SimhostGraphAdd(&graph, &ngraph); }
void GraphMFD::AddPlot(int g, float* absc, float* data, int ndata, int col, int* ofs) {
    SimhostGraphAddPlot(graph, ngraph, g, absc, data, ndata, col, ofs);
}
void GraphMFD::SetRange(int g, int axis, float rmin, float rmax) {
    SimhostGraphSetRange(graph, ngraph, g, axis, rmin, rmax);
}
void GraphMFD::SetAutoRange(int g, int axis, int p) { SimhostGraphSetAutoRange(graph, ngraph, g, axis, p); }
void GraphMFD::SetAutoTicks(int g, int axis) { SimhostGraphSetAutoTicks(graph, ngraph, g, axis); }
void GraphMFD::SetAxisTitle(int g, int axis, char* title) { SimhostGraphSetAxisTitle(graph, ngraph, g, axis, title); }
void GraphMFD::Plot(HDC hDC, int g, int h0, int h1, const char* title) {
    SimhostGraphPlot(hDC, graph, ngraph, g, h0, h1, title, W, cw, ch);
}
// The results come back through dmin and dmax; the C interface takes their addresses in place of
// references.
void GraphMFD::FindRange(float* d, int ndata, float& dmin, float& dmax) const {
    SimhostGraphFindRange(d, ndata, &dmin, &dmax);
}

// An external MFD: the stand-in has no display to show it on, so it is made
// and kept as given, shows no mode and refuses what it would show one with.
ExternMFD::ExternMFD(const MFDSPEC& spec)
    : hVessel(nullptr), DW(static_cast<int>(spec.pos.right - spec.pos.left)),
      DH(static_cast<int>(spec.pos.bottom - spec.pos.top)), pmode(MFD_NONE), nbt1(spec.nbt_left),
      nbt2(spec.nbt_right), bty0(spec.bt_yofs), btdy(spec.bt_ydist), btpressed(-1), instr(nullptr) {}
ExternMFD::~ExternMFD() {}
// The object's own address is its id: unique among live external MFDs, but a later one may get the
// same value once this one is deleted.
UINT_PTR ExternMFD::Id() const { return reinterpret_cast<UINT_PTR>(this); }
bool ExternMFD::Active() const { return false; }
OBJHANDLE ExternMFD::GetVessel() const { return hVessel; }
void ExternMFD::SetVessel(OBJHANDLE hV) { hVessel = hV; }
SURFHANDLE ExternMFD::GetDisplaySurface() const { return nullptr; }
const char* ExternMFD::GetButtonLabel(int) const { return nullptr; }
bool ExternMFD::ProcessButton(int, int) { return false; }
bool ExternMFD::SendKey(DWORD) { return false; }
// Takes over the same MFDSPEC fields as the constructor, while the vessel, the mode and the
// pressed button stay as they were. Edges at left 10 and right 310 give a width of 300.
bool ExternMFD::Resize(const MFDSPEC& spec) {
    DW = static_cast<int>(spec.pos.right - spec.pos.left);
    DH = static_cast<int>(spec.pos.bottom - spec.pos.top);
    nbt1 = spec.nbt_left;
    nbt2 = spec.nbt_right;
    bty0 = spec.bt_yofs;
    btdy = spec.bt_ydist;
    return true;
}
bool ExternMFD::SetMode(int) { return false; }
bool ExternMFD::OpenModeHelp() const { return false; }
void ExternMFD::clbkUpdate() {}
void ExternMFD::clbkRefreshDisplay(SURFHANDLE) {}
void ExternMFD::clbkRefreshButtons() {}
// The MFD follows the focus, so a vessel chosen with SetVessel lasts until the next focus change
// reported here.
void ExternMFD::clbkFocusChanged(OBJHANDLE hFocus) { hVessel = hFocus; }

// ---- Registrations, fonts and the module support's calls -----------------------------

int oapiRegisterMFDMode(MFDMODESPECEX& mode) {
    return SimhostRegisterMode(mode.name, mode.key, mode.context, mode.msgproc, SIMHOST_CALLER());
}

int oapiRegisterMFDMode(MFDMODESPEC& mode) {
    // MFDMODESPEC carries no context, so null goes in its place; otherwise both overloads register
    // alike.
    return SimhostRegisterMode(mode.name, mode.key, nullptr, mode.msgproc, SIMHOST_CALLER());
}

bool oapiUnregisterMFDMode(int id) { return SimhostUnregisterMode(id); }

void oapiRegisterModule(oapi::Module* module) { SimhostRegisterModule(module, SIMHOST_CALLER()); }

int oapiSendMFDKey(int mfd, DWORD key) { return SimhostSendMfdKey(mfd, key); }
int oapiBroadcastMFDMessage(int mode, int msg, void* data) { return SimhostBroadcastMfdMessage(mode, msg, data); }
void oapiRefreshMFDButtons(int mfd, OBJHANDLE hVessel) { SimhostRefreshMfdButtons(mfd, hVessel); }
bool oapiProcessMFDButton(int mfd, int bt, int event) { return SimhostProcessMfdButton(mfd, bt, event); }
int oapiGetMFDMode(int mfd) { return SimhostMfdModeAt(mfd); }
void oapiOpenMFD(int mode, int mfd) { SimhostOpenMfdMode(mode, mfd); }
void oapiToggleMFD_on(int mfd) { SimhostToggleMfd(mfd); }
void oapiDisableMFDMode(int mode) { SimhostDisableMfdMode(mode); }

void InitLib(HINSTANCE hModule) { SimhostAttach(hModule); }

// Reads fixed columns: month at 0 to 2, day at 4 and 5, year at 7 to 10. "Jan  5 2024" gives 24 *
// 10000 + 1 * 100 + 5 = 240105. Only the year's last two digits count, so dates in 1999 give
// larger numbers than dates in 2000. A null, short or malformed date gives 0.
int Date2Int(char* date) {
    // "Mmm dd yyyy" as the number yymmdd, the host's version numbering.
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr) return 0;
    int len = 0;
    while (date[len] != '\0') ++len;
    // The year's last digit is at index 10, so shorter text must be turned away before the fixed
    // columns are read. Anything after the eleventh character is ignored.
    if (len < 11) return 0;
    int month = 0;
    // Compares case-sensitively at every third letter of the table, so a match can't straddle two
    // names. "Mar" matches at m = 2, letters 6 to 8, and gives month 3; an unknown name leaves
    // month at 0.
    for (int m = 0; m < 12; ++m)
        if (date[0] == months[3 * m] && date[1] == months[3 * m + 1] && date[2] == months[3 * m + 2]) month = m + 1;
    // Reads the columns from "from" up to but not including "to", and gives -1 for a character
    // that doesn't belong.
    auto number = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) {
            // A blank is skipped while the number is still 0, which admits a day padded with a
            // space: " 5" reads as 5. After a nonzero digit it is an error, so "5 " gives -1.
            if (date[i] == ' ' && n == 0) continue;
            if (date[i] < '0' || date[i] > '9') return -1;
            n = n * 10 + (date[i] - '0');
        }
        return n;
    };
    const int day = number(4, 6), year = number(7, 11);
    // A day of 0 covers a blank field and -1 a bad character, so one test rejects both.
    if (month == 0 || date[3] != ' ' || date[6] != ' ' || day <= 0 || year < 0) return 0;
    return (year % 100) * 10000 + month * 100 + day;
}

// ---- The host's calls of plug-in objects -----------------------------------------------

namespace {

// A GraphMFD's graphs, which its members keep protected, for the host that frees them.
struct GraphAccess : GraphMFD {
    // Naming the member through GraphAccess satisfies the rule for protected access, yet the
    // pointer to member has GraphMFD's type. It therefore applies to a plain GraphMFD without
    // casting the object to a class it isn't.
    static GraphMFD::GRAPH* Graphs(GraphMFD* mfd) { return mfd->*(&GraphAccess::graph); }
    static int Count(GraphMFD* mfd) { return mfd->*(&GraphAccess::ngraph); }
};
GraphMFD::GRAPH* GraphsOf(GraphMFD* mfd) { return GraphAccess::Graphs(mfd); }
int GraphCountOf(GraphMFD* mfd) { return GraphAccess::Count(mfd); }

}  // namespace

extern "C" {

// Turns the message procedure's integer answer back into the MFD it points to, and returns that
// same object, now fitted with its instrument.
MFD* SimhostAdoptMfd(OAPI_MSGTYPE answer, DWORD charWidth, DWORD charHeight) {
    // The simulator casts the answer to MFD2 and draws an MFD that is none
    // with the GDI; either is adopted alike.
    MFD* mfd = reinterpret_cast<MFD*>(static_cast<intptr_t>(answer));
    // An answer of 0 means no MFD: nothing is attached and the caller gets null.
    if (mfd == nullptr) return nullptr;
    // Must come before RecallStatus, so that a plug-in's override already finds its character cell
    // and instrument in place.
    SimhostInstrumentAttach(mfd, charWidth, charHeight);
    mfd->RecallStatus();
    return mfd;
}

// This and the calls below reach the plug-in's overrides through the virtual table. They use mfd
// unchecked, so a null from SimhostAdoptMfd must not be passed on to them.
bool SimhostMfdKey(MFD* mfd, DWORD key) { return mfd->ConsumeKeyBuffered(key); }
bool SimhostMfdButton(MFD* mfd, int bt, int event) { return mfd->ConsumeButton(bt, event); }
const char* SimhostMfdButtonLabel(MFD* mfd, int bt) { return mfd->ButtonLabel(bt); }
int SimhostMfdButtonMenu(MFD* mfd, const MFDBUTTONMENU** menu) { return mfd->ButtonMenu(menu); }
void SimhostMfdStoreStatus(MFD* mfd) { mfd->StoreStatus(); }
void SimhostMfdReadStatus(MFD* mfd, FILEHANDLE scn) { mfd->ReadStatus(scn); }
void SimhostMfdWriteStatus(MFD* mfd, FILEHANDLE scn) { mfd->WriteStatus(scn); }
void SimhostDeleteMfd(MFD* mfd) {
    // The instrument and the graphs outlive the MFD's destructor, which may still use them.
    Instrument_User* instrument = SimhostInstrumentOf(mfd);
    // Gives null for an MFD that isn't a GraphMFD. The cast needs a live object, so it has to come
    // before the delete, as does copying out the graph array and its count.
    GraphMFD* graphs = dynamic_cast<GraphMFD*>(mfd);
    GraphMFD::GRAPH* graph = graphs != nullptr ? GraphsOf(graphs) : nullptr;
    const int ngraph = graphs != nullptr ? GraphCountOf(graphs) : 0;
    delete mfd;
    SimhostInstrumentEnd(instrument);
    // After the delete, graphs serves just as a flag and isn't followed; the array and count come
    // from the copies taken above.
    if (graphs != nullptr) SimhostGraphsFree(graph, ngraph);
}
// An answer of 0 becomes a null pointer, and deleting that does nothing.
void SimhostDeleteMfdAnswer(OAPI_MSGTYPE answer) { delete reinterpret_cast<MFD*>(static_cast<intptr_t>(answer)); }

// Modules are told that there is no rendering, so one that looks at the mode can leave out its
// graphics setup.
void SimhostNotifySimulationStart(oapi::Module* module) { module->clbkSimulationStart(oapi::Module::RENDER_NONE); }
void SimhostNotifySimulationEnd(oapi::Module* module) { module->clbkSimulationEnd(); }
void SimhostNotifyPreStep(oapi::Module* module, double simt, double simdt, double mjd) {
    module->clbkPreStep(simt, simdt, mjd);
}
void SimhostNotifyPostStep(oapi::Module* module, double simt, double simdt, double mjd) {
    module->clbkPostStep(simt, simdt, mjd);
}
void SimhostNotifyFocusChanged(oapi::Module* module, OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    module->clbkFocusChanged(newFocus, oldFocus);
}
void SimhostNotifyDeleteVessel(oapi::Module* module, OBJHANDLE hVessel) { module->clbkDeleteVessel(hVessel); }
void SimhostNotifyPause(oapi::Module* module, bool pause) { module->clbkPause(pause); }
// kstate goes on as a pointer, not a copy, so a module's changes to the key states show in the
// caller's array. The callback declares 256 entries, and the array must hold that many.
bool SimhostModuleKeysImmediate(oapi::Module* module, char* kstate, bool simRunning) {
    return module->clbkProcessKeyboardImmediate(kstate, simRunning);
}
bool SimhostModuleKeyBuffered(oapi::Module* module, DWORD key, char* kstate, bool simRunning) {
    return module->clbkProcessKeyboardBuffered(key, kstate, simRunning);
}

}  // extern "C"
