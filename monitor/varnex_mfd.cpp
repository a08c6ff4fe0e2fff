// VarnexMFD, the monitor's MFD class, and the mode that makes it: in the host's
// C++ ABI (see host_abi.h), like the rest of the seam. The class only hands each
// call on to its screen (VarnexMFD_Screen, varnex_mfd_screen.cpp), where the work
// is done.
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

int VmfdRegisterMode(char* name, DWORD key) {
    MFDMODESPECEX mode;
    mode.name = name;
    mode.key = key;
    mode.context = nullptr;
    mode.msgproc = MsgProc;
    return oapiRegisterMFDMode(mode);
}

void VmfdUnregisterMode(int id) { oapiUnregisterMFDMode(id); }

}  // extern "C"
