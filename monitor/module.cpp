// The plug-in's entry points, its MFD mode and its notification object.
//
// Module-wide state lives from InitModule to the library's unload and is touched
// only on the simulation thread: the notification object, the identifier of the
// mode, and the one MonitorData. ExitModule releases the MonitorData, and with it
// the monitor's use of the core, where that is safe (see there): nothing could
// reach either once the library is gone. The notification object is left to the
// host, which was handed it.
#include "module.h"
#include "monitor_data.h"
#include "varnex_mfd.h"

#include <cstdio>
#include <new>

MonitorData* g_monitorData = nullptr;

namespace {

VarnexMFD_Interface* g_interface = nullptr;
int g_modeId = 0;

char kModeName[] = "VarxMFD";
const char kVersion[] = "2.1";
const char kBuildDate[] = "Jun 24 2018";

void WriteLogLine(const char* format, const char* a = "", const char* b = "") {
    char line[128];
    std::snprintf(line, sizeof line, format, kModeName, a, b);
    oapiWriteLog(line);
}

}  // namespace

OAPI_MSGTYPE VarnexMFD_MsgProc(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    try {
        auto* instance = new VarnexMFD(static_cast<DWORD>(wparam & 0xFFFF), static_cast<DWORD>((wparam >> 16) & 0xFFFF),
                                       reinterpret_cast<VESSEL*>(lparam), mfd);
        return reinterpret_cast<OAPI_MSGTYPE>(static_cast<MFD*>(instance));
    } catch (const std::bad_alloc&) {
        return 0;   // nothing may be thrown into the host
    }
}

VarnexMFD_Interface::VarnexMFD_Interface(HINSTANCE hDLL) : oapi::Module(hDLL) {}
VarnexMFD_Interface::~VarnexMFD_Interface() = default;

void VarnexMFD_Interface::clbkSimulationStart(RenderMode) { WriteLogLine("   >>> %s module sim start"); }

void VarnexMFD_Interface::clbkSimulationEnd() {
    if (g_monitorData != nullptr) g_monitorData->RemoveAllStates();
    WriteLogLine("   >>> %s module sim end");
}

void VarnexMFD_Interface::clbkPreStep(double simt, double, double) {
    if (g_monitorData != nullptr) g_monitorData->Refresh(simt);
}

void VarnexMFD_Interface::clbkDeleteVessel(OBJHANDLE hVessel) {
    VESSEL* vessel = oapiGetVesselInterface(hVessel);
    if (g_monitorData != nullptr) g_monitorData->RemoveStates(vessel);
}

DLLCLBK void InitModule(HINSTANCE hDLL) {
    g_interface = new VarnexMFD_Interface(hDLL);
    g_monitorData = nullptr;
    MFDMODESPECEX description;
    description.name = kModeName;
    description.key = OAPI_KEY_S;
    description.context = nullptr;
    description.msgproc = VarnexMFD_MsgProc;
    g_modeId = oapiRegisterMFDMode(description);
    oapiRegisterModule(g_interface);
    WriteLogLine("   >>> %s module initialized: version %s, compile date %s", kVersion, kBuildDate);
}

DLLCLBK void ExitModule(HINSTANCE) {
    WriteLogLine("   >>> %s module exited");
    oapiUnregisterMFDMode(g_modeId);
#ifndef _WIN32
    delete g_monitorData;
    g_monitorData = nullptr;
#endif
    // On Windows ExitModule runs inside the library's DllMain, where unloading
    // another library (the core) is not safe: the listing and the core are left
    // for the process to reclaim, as the core's other clients may still use it.
}

DLLCLBK const char* ModuleDate() { return kBuildDate; }
