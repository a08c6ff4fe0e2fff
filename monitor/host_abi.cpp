// The monitor's part in the host's C++ ABI (see host_abi.h): the MFD class, the
// module object, the message procedure and the SDK calls. Each member only hands
// the call on; the work is done in the rest of the monitor.
#include "host_abi.h"

// The one MFD class of the mode. The host makes it through the message procedure,
// sets its character cell, draws it, keys it and deletes it through its virtual
// destructor; what it shows and does is its screen's.
class VarnexMFD : public MFD2 {
public:
    VarnexMFD(DWORD w, DWORD h, VESSEL* vessel, VarnexMFD_Screen* screen) : MFD2(w, h, vessel), screen_(screen) {}
    ~VarnexMFD() override { VmfdCloseScreen(screen_); }
    VarnexMFD(const VarnexMFD&) = delete;
    VarnexMFD& operator=(const VarnexMFD&) = delete;

    bool ConsumeKeyBuffered(DWORD key) override { return VmfdScreenKey(screen_, key); }
    bool ConsumeButton(int bt, int event) override { return VmfdScreenButton(screen_, bt, event); }
    char* ButtonLabel(int bt) override { return VmfdScreenButtonLabel(screen_, bt); }
    int ButtonMenu(const MFDBUTTONMENU** menu) const override { return VmfdScreenButtonMenu(screen_, menu); }
    // Nothing of the monitor is read from or written to scenario files.
    void WriteStatus(FILEHANDLE) const override {}
    void ReadStatus(FILEHANDLE) override {}
    using MFD2::Update;
    bool Update(oapi::Sketchpad* skp) override {
        const VmfdSurface surface{skp, this, W, H, cw, ch};
        return VmfdScreenDraw(screen_, &surface);
    }

private:
    VarnexMFD_Screen* screen_;
};

// The module object: the host's notifications, handed on.
class VarnexMFD_Interface : public oapi::Module {
public:
    VarnexMFD_Interface(HINSTANCE hDLL) : oapi::Module(hDLL) {}
    ~VarnexMFD_Interface() override {}

    void clbkSimulationStart(RenderMode) override { VmfdSimulationStart(); }
    void clbkSimulationEnd() override { VmfdSimulationEnd(); }
    void clbkPreStep(double simt, double, double) override { VmfdPreStep(simt); }
    void clbkDeleteVessel(OBJHANDLE hVessel) override { VmfdDeleteVessel(hVessel); }
};

namespace {

// Message 1 opens an MFD of the mode and answers it (as the message procedure's
// pointer-wide result); every other message answers 0 and makes nothing, so the
// host follows OPENEDEX with OPENED.
OAPI_MSGTYPE MsgProc(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    const DWORD w = static_cast<DWORD>(wparam & 0xFFFF);
    const DWORD h = static_cast<DWORD>((wparam >> 16) & 0xFFFF);
    auto* vessel = reinterpret_cast<VESSEL*>(lparam);
    VarnexMFD_Screen* screen = VmfdOpenScreen(w, h, vessel, mfd);
    if (screen == nullptr) return 0;
    auto* instance = new VarnexMFD(w, h, vessel, screen);
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<intptr_t>(static_cast<MFD*>(instance)));
}

}  // namespace

extern "C" {

oapi::Font* VmfdCreateFont(int height, bool proportional, const char* face) {
    return oapiCreateFont(height, proportional, face, FONT_NORMAL, 0);
}
void VmfdReleaseFont(oapi::Font* font) { oapiReleaseFont(font); }
void VmfdWriteLog(char* line) { oapiWriteLog(line); }
char* VmfdDebugString(void) { return oapiDebugString(); }

OBJHANDLE VmfdFocusVessel(void) {
    VESSEL* focus = oapiGetFocusInterface();
    return focus != nullptr ? focus->GetHandle() : nullptr;
}

VESSEL* VmfdVesselInterface(OBJHANDLE handle) { return oapiGetVesselInterface(handle); }

const char* VmfdVesselName(OBJHANDLE handle) {
    VESSEL* vessel = oapiGetVesselInterface(handle);
    return vessel != nullptr ? vessel->GetName() : nullptr;
}

int VmfdRegisterMode(char* name, DWORD key) {
    MFDMODESPECEX mode;
    mode.name = name;
    mode.key = key;
    mode.context = nullptr;
    mode.msgproc = MsgProc;
    return oapiRegisterMFDMode(mode);
}

void VmfdUnregisterMode(int id) { oapiUnregisterMFDMode(id); }

oapi::Module* VmfdNewModule(HINSTANCE instance) { return new VarnexMFD_Interface(instance); }
void VmfdRegisterModule(oapi::Module* module) { oapiRegisterModule(module); }

void VmfdDeleteModule(oapi::Module* module) { delete module; }

oapi::Font* VmfdSetFont(const VmfdSurface* surface, oapi::Font* font) { return surface->skp->SetFont(font); }
DWORD VmfdSetTextColor(const VmfdSurface* surface, DWORD colour) { return surface->skp->SetTextColor(colour); }
void VmfdSetTextAlign(const VmfdSurface* surface, int horizontal, int vertical) {
    surface->skp->SetTextAlign(static_cast<oapi::Sketchpad::TAlign_horizontal>(horizontal),
                               static_cast<oapi::Sketchpad::TAlign_vertical>(vertical));
}
bool VmfdText(const VmfdSurface* surface, int x, int y, const char* text, int length) {
    return surface->skp->Text(x, y, text, length);
}
void VmfdTitle(const VmfdSurface* surface, const char* title) { surface->mfd->Title(surface->skp, title); }

}  // extern "C"
