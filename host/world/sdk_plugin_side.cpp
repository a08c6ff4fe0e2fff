// The host's side that plug-ins see in the simulator's C++ ABI (plugin_abi.h):
// the SDK's base classes, registrations and fonts, the module support's calls,
// the Sketchpad the host draws MFDs on, and the host's calls of plug-in objects.
// Nothing here keeps state of its own but what a font or a Sketchpad carries;
// the rest is handed to the world.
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

constexpr DWORD kDefaultTextColour = 0x00FF00;   // the MFD green
constexpr DWORD kTitleColour = 0xE0E0E0;         // MFD2::Title's light grey
constexpr int kFaceLength = 64;

// A font of the host's making: what oapiCreateFont was asked for.
class HostFont : public oapi::Font {
public:
    HostFont(int h, bool prop, const char* f) : Font(h, prop, f, FONT_NORMAL, 0), height(h), proportional(prop) {
        int i = 0;
        for (; f != nullptr && f[i] != '\0' && i < kFaceLength - 1; ++i) face[i] = f[i];
        face[i] = '\0';
    }
    ~HostFont() override {}

    int height;
    bool proportional;
    char face[kFaceLength];
};

// A Sketchpad that draws nothing and records every text with the font, colour
// and alignment in force. It starts with the host's default MFD font, the MFD
// green, and left/top alignment.
class RecordingSketchpad : public oapi::Sketchpad {
public:
    RecordingSketchpad(void* frame, HostFont* defaultFont)
        : oapi::Sketchpad(nullptr), frame_(frame), defaultFont_(defaultFont), font_(defaultFont) {}

    oapi::Font* SetFont(oapi::Font* font) override {
        oapi::Font* previous = font_;
        font_ = font != nullptr ? font : defaultFont_;
        return previous;
    }
    DWORD SetTextColor(DWORD col) override {
        DWORD previous = colour_;
        colour_ = col;
        return previous;
    }
    void SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav) override {
        alignH_ = tah;
        alignV_ = tav;
    }
    bool Text(int x, int y, const char* str, int len) override {
        if (str == nullptr || len < 0) return false;
        // Only fonts the host made (and the default) are known; any other is none.
        const HostFont* known = font_ == defaultFont_ || SimhostFontKnown(font_) ? static_cast<HostFont*>(font_) : nullptr;
        SimhostText t{x, y, colour_, known ? known->face : "", known ? known->height : 0,
                      known ? known->proportional : false, alignH_, alignV_, str, len};
        SimhostRecordText(frame_, &t);
        return true;
    }

private:
    void* frame_;
    oapi::Font* defaultFont_;
    oapi::Font* font_;
    DWORD colour_ = kDefaultTextColour;
    TAlign_horizontal alignH_ = LEFT;
    TAlign_vertical alignV_ = TOP;
};

}  // namespace

// The host's MFD instrument: what holds a plug-in's MFD, and may set what MFD
// keeps private.
class Instrument_User {
public:
    static void Attach(MFD* mfd, DWORD cw, DWORD ch) {
        mfd->instr = nullptr;   // no instrument object of ours stands behind it
        mfd->cw = cw;
        mfd->ch = ch;
    }
};

// ---- The SDK's base classes --------------------------------------------------------

namespace oapi {

DrawingTool::DrawingTool() {}
DrawingTool::~DrawingTool() {}
Font::Font(int, bool, const char*, FontStyle, int) {}
Font::~Font() {}
Pen::Pen(int, int, DWORD) {}
Pen::~Pen() {}
Brush::Brush(DWORD) {}
Brush::~Brush() {}

Sketchpad::Sketchpad(SURFHANDLE s) : surf(s) {}
Sketchpad::~Sketchpad() {}
Font* Sketchpad::SetFont(Font*) { return nullptr; }
Pen* Sketchpad::SetPen(Pen*) { return nullptr; }
Brush* Sketchpad::SetBrush(Brush*) { return nullptr; }
void Sketchpad::SetTextAlign(TAlign_horizontal, TAlign_vertical) {}
DWORD Sketchpad::SetTextColor(DWORD) { return 0; }
DWORD Sketchpad::SetBackgroundColor(DWORD) { return 0; }
void Sketchpad::SetBackgroundMode(BkgMode) {}
DWORD Sketchpad::GetCharSize() { return 0; }
DWORD Sketchpad::GetTextWidth(const char*, int) { return 0; }
void Sketchpad::SetOrigin(int, int) {}
void Sketchpad::GetOrigin(int* x, int* y) const {
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
}
bool Sketchpad::Text(int, int, const char*, int) { return false; }

ModuleNV::ModuleNV(HINSTANCE hDLL) : version(0), hModule(hDLL) {}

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

bool oapiUnregisterMFDMode(int id) { return SimhostUnregisterMode(id); }

void oapiRegisterModule(oapi::Module* module) { SimhostRegisterModule(module, SIMHOST_CALLER()); }

oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle, int) {
    oapi::Font* font = new HostFont(height, prop, face);
    SimhostFontMade(font);
    return font;
}

oapi::Font* oapiCreateFont(int height, bool prop, char* face, FontStyle style) {
    return oapiCreateFont(height, prop, static_cast<const char*>(face), style, 0);
}

void oapiReleaseFont(oapi::Font* font) {
    if (SimhostFontReleased(font)) delete font;
}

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
    Instrument_User::Attach(mfd2, charWidth, charHeight);
    mfd2->RecallStatus();
    return mfd2;
}

bool SimhostDrawMfd(MFD2* mfd, void* frame, int defaultFontHeight) {
    HostFont defaultFont(defaultFontHeight, false, "Courier New");
    RecordingSketchpad skp(frame, &defaultFont);
    return mfd->Update(&skp);
}

bool SimhostMfdKey(MFD2* mfd, DWORD key) { return mfd->ConsumeKeyBuffered(key); }
bool SimhostMfdButton(MFD2* mfd, int bt, int event) { return mfd->ConsumeButton(bt, event); }
const char* SimhostMfdButtonLabel(MFD2* mfd, int bt) { return mfd->ButtonLabel(bt); }
int SimhostMfdButtonMenu(MFD2* mfd, const MFDBUTTONMENU** menu) { return mfd->ButtonMenu(menu); }
void SimhostMfdStoreStatus(MFD2* mfd) { mfd->StoreStatus(); }
void SimhostDeleteMfd(MFD2* mfd) { delete mfd; }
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
