// A plug-in that writes to the host's log every call the host makes on it, so a
// test can hold the host to the simulator's order: its module object's
// notifications, its MFD mode's messages, and its MFD's virtual functions.
// Compiled in the simulator's ABI on Windows, like every plug-in's SDK side.
#include "Orbitersdk.h"

namespace {

void Log(const char* line) { oapiWriteLog(const_cast<char*>(line)); }

struct Recorder : oapi::Module {
    Recorder(HINSTANCE instance) : oapi::Module(instance) {}
    ~Recorder() override { Log("module deleted"); }
    void clbkSimulationStart(RenderMode) override { Log("clbkSimulationStart"); }
    void clbkSimulationEnd() override { Log("clbkSimulationEnd"); }
    void clbkPreStep(double, double, double) override { Log("clbkPreStep"); }
    void clbkPostStep(double, double, double) override { Log("clbkPostStep"); }
    void clbkFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) override {
        Log(newFocus != nullptr && oldFocus == nullptr ? "clbkFocusChanged(focus, null)" : "clbkFocusChanged");
    }
    void clbkDeleteVessel(OBJHANDLE vessel) override {
        Log(oapiGetObjectType(vessel) == OBJTP_VESSEL ? "clbkDeleteVessel (still a vessel)" : "clbkDeleteVessel");
    }
};

struct RecordedMfd : MFD2 {
    RecordedMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}
    ~RecordedMfd() override { Log("MFD deleted"); }
    void RecallStatus() override { Log(cw != 0 && ch != 0 ? "RecallStatus (character cell set)" : "RecallStatus"); }
    void StoreStatus() const override { Log("StoreStatus"); }
    bool Update(oapi::Sketchpad*) override { return Log("Update(Sketchpad)"), true; }
};

OAPI_MSGTYPE MsgProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case OAPI_MSG_MFD_OPENEDEX: {
        const auto* open = reinterpret_cast<const MFDMODEOPENSPEC*>(wparam);
        Log(open->w == 300 && open->h == 200 && open->spec != nullptr ? "OPENEDEX 300x200" : "OPENEDEX");
        return 0;   // the host goes on with OPENED
    }
    case OAPI_MSG_MFD_OPENED: {
        Log((wparam & 0xFFFF) == 300 && (wparam >> 16) == 200 ? "OPENED 300x200" : "OPENED");
        return static_cast<OAPI_MSGTYPE>(reinterpret_cast<intptr_t>(
            static_cast<MFD*>(new RecordedMfd(300, 200, reinterpret_cast<VESSEL*>(lparam)))));
    }
    case OAPI_MSG_MFD_CLOSED: Log("CLOSED"); return 0;
    default: Log("another message"); return 0;
    }
}

Recorder* g_recorder = nullptr;
int g_mode = 0;
char g_modeName[] = "Order";

}  // namespace

DLLCLBK void InitModule(HINSTANCE instance) {
    Log("InitModule");
    g_recorder = new Recorder(instance);
    oapiRegisterModule(g_recorder);
    MFDMODESPECEX mode;
    mode.name = g_modeName;
    mode.key = OAPI_KEY_S;
    mode.context = nullptr;
    mode.msgproc = MsgProc;
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) {
    Log("ExitModule");
    oapiUnregisterMFDMode(g_mode);
    delete g_recorder;
}
