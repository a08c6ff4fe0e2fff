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
#  define SIMHOST_CALLER() _ReturnAddress()
#else
#  define SIMHOST_CALLER() __builtin_return_address(0)
#endif

namespace {

constexpr DWORD kTitleColour = 0xE0E0E0;   // MFD2::Title's light grey

}  // namespace

// ---- The SDK's base classes --------------------------------------------------------

namespace oapi {

ModuleNV::ModuleNV(HINSTANCE hDLL) : version(0), hModule(hDLL) {}
double ModuleNV::GetSimTime() const { return oapiGetSimTime(); }
double ModuleNV::GetSimStep() const { return oapiGetSimStep(); }
double ModuleNV::GetSimMJD() const { return oapiGetSimMJD(); }

Module::Module(HINSTANCE hDLL) : ModuleNV(hDLL) {}
Module::~Module() {}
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
bool Module::clbkProcessMouse(UINT, DWORD, DWORD, DWORD) { return false; }
bool Module::clbkProcessKeyboardImmediate(char[256], bool) { return false; }
bool Module::clbkProcessKeyboardBuffered(DWORD, char[256], bool) { return false; }

}  // namespace oapi

MFD::MFD(DWORD w, DWORD h, VESSEL* vessel) : W(w), H(h), cw(0), ch(0), pV(vessel), instr(nullptr) {}
MFD::~MFD() {}
bool MFD::ConsumeKeyBuffered(DWORD) { return false; }
bool MFD::ConsumeKeyImmediate(char*) { return false; }
bool MFD::ConsumeButton(int, int) { return false; }
char* MFD::ButtonLabel(int) { return nullptr; }
int MFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
    if (menu != nullptr) *menu = nullptr;
    return 0;
}
void MFD::WriteStatus(FILEHANDLE) const {}
void MFD::ReadStatus(FILEHANDLE) {}
void MFD::StoreStatus() const {}
void MFD::RecallStatus() {}

MFD2::MFD2(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel) {}
MFD2::~MFD2() {}

void MFD2::Title(oapi::Sketchpad* skp, const char* title) const {
    // In the font and alignment the caller set; the colour stays for later texts.
    if (skp == nullptr || title == nullptr) return;
    int len = 0;
    while (title[len] != '\0') ++len;
    skp->SetTextColor(kTitleColour);
    skp->Text(static_cast<int>(cw / 2), 0, title, len);
}

// ---- Registrations, fonts and the module support's calls -----------------------------

int oapiRegisterMFDMode(MFDMODESPECEX& mode) {
    return SimhostRegisterMode(mode.name, mode.key, mode.context, mode.msgproc, SIMHOST_CALLER());
}

int oapiRegisterMFDMode(MFDMODESPEC& mode) {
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

int Date2Int(char* date) {
    // "Mmm dd yyyy" as the number yymmdd, the host's version numbering.
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    if (date == nullptr) return 0;
    int len = 0;
    while (date[len] != '\0') ++len;
    if (len < 11) return 0;
    int month = 0;
    for (int m = 0; m < 12; ++m)
        if (date[0] == months[3 * m] && date[1] == months[3 * m + 1] && date[2] == months[3 * m + 2]) month = m + 1;
    auto number = [&](int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i) {
            if (date[i] == ' ' && n == 0) continue;
            if (date[i] < '0' || date[i] > '9') return -1;
            n = n * 10 + (date[i] - '0');
        }
        return n;
    };
    const int day = number(4, 6), year = number(7, 11);
    if (month == 0 || date[3] != ' ' || date[6] != ' ' || day <= 0 || year < 0) return 0;
    return (year % 100) * 10000 + month * 100 + day;
}

// ---- The host's calls of plug-in objects -----------------------------------------------

extern "C" {

MFD2* SimhostAdoptMfd(OAPI_MSGTYPE answer, DWORD charWidth, DWORD charHeight) {
    MFD* mfd = reinterpret_cast<MFD*>(static_cast<intptr_t>(answer));
    if (mfd == nullptr) return nullptr;
    MFD2* mfd2 = dynamic_cast<MFD2*>(mfd);
    if (mfd2 == nullptr) {
        delete mfd;   // an MFD that cannot draw on a Sketchpad: refused
        return nullptr;
    }
    SimhostInstrumentAttach(mfd2, charWidth, charHeight);
    mfd2->RecallStatus();
    return mfd2;
}

bool SimhostMfdKey(MFD2* mfd, DWORD key) { return mfd->ConsumeKeyBuffered(key); }
bool SimhostMfdButton(MFD2* mfd, int bt, int event) { return mfd->ConsumeButton(bt, event); }
const char* SimhostMfdButtonLabel(MFD2* mfd, int bt) { return mfd->ButtonLabel(bt); }
int SimhostMfdButtonMenu(MFD2* mfd, const MFDBUTTONMENU** menu) { return mfd->ButtonMenu(menu); }
void SimhostMfdStoreStatus(MFD2* mfd) { mfd->StoreStatus(); }
void SimhostDeleteMfd(MFD2* mfd) {
    // The instrument outlives the MFD's destructor, which may still use its tools.
    Instrument_User* instrument = SimhostInstrumentOf(mfd);
    delete mfd;
    SimhostInstrumentEnd(instrument);
}
void SimhostDeleteMfdAnswer(OAPI_MSGTYPE answer) { delete reinterpret_cast<MFD*>(static_cast<intptr_t>(answer)); }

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

}  // extern "C"
