// The plug-in's entry points, its MFD mode and its notification object.
//
// Module-wide state lives from InitModule to the library's unload and is touched
// only on the simulation thread: the notification object, the identifier of the
// mode, and the one MonitorData. ExitModule deletes the notification object (the
// host never deletes one it was given) and releases the MonitorData, and with it
// the monitor's use of the core, where that is safe (see there): nothing could
// reach either once the library is gone.
#include "module.h"
#include "host_abi.h"
#include "monitor_data.h"
#include "shielded.h"
#include "varx_version.h"

#include <cstdio>

MonitorData* g_monitorData = nullptr;

namespace {

oapi::Module* g_interface = nullptr;   // VarnexMFD_Interface
int g_modeId = 0;

char kModeName[] = "VarxMFD";
const char kVersion[] = VARX_VERSION;
const char kBuildDate[] = VARX_MONITOR_BUILD_DATE;

void WriteLogLine(const char* format, const char* a = "", const char* b = "") {
    char line[128];
    std::snprintf(line, sizeof line, format, kModeName, a, b);
    VmfdWriteLog(line);
}

}  // namespace

// The module object's notifications (VarnexMFD_Interface,
// varnex_mfd_interface.cpp). They are called by the host, so nothing thrown
// leaves them.
extern "C" {

void VmfdSimulationStart(void) { WriteLogLine("   >>> %s module sim start"); }

void VmfdSimulationEnd(void) {
    Shielded([] {
        if (g_monitorData != nullptr) {
            g_monitorData->RemoveAllStates();
            g_monitorData->SimulationEnded();
        }
    });
    WriteLogLine("   >>> %s module sim end");
}

void VmfdPreStep(double simt) {
    Shielded([simt] {
        if (g_monitorData != nullptr) g_monitorData->Refresh(simt);
    });
}

void VmfdDeleteVessel(OBJHANDLE hVessel) {
    VESSEL* vessel = VmfdVesselInterface(hVessel);
    Shielded([vessel] {
        if (g_monitorData != nullptr) g_monitorData->RemoveStates(vessel);
    });
}

}  // extern "C"

DLLCLBK void InitModule(HINSTANCE hDLL) {
    g_interface = VmfdNewModule(hDLL);
    g_monitorData = nullptr;
    g_modeId = VmfdRegisterMode(kModeName, OAPI_KEY_S);
    VmfdRegisterModule(g_interface);
    WriteLogLine("   >>> %s module initialized: version %s, compile date %s", kVersion, kBuildDate);
}

DLLCLBK void ExitModule(HINSTANCE) {
    WriteLogLine("   >>> %s module exited");
    VmfdUnregisterMode(g_modeId);
    VmfdDeleteModule(g_interface);
    g_interface = nullptr;
#ifndef _WIN32
    delete g_monitorData;
    g_monitorData = nullptr;
#endif
    // On Windows ExitModule runs inside the library's DllMain, where unloading
    // another library (the core) is not safe: the listing and the core are left
    // for the process to reclaim, as the core's other clients may still use it.
}

// The simulator's own SDK defines ModuleDate in its header for a module built
// with ORBITER_MODULE; the monitor's date is its own otherwise.
#ifndef ORBITER_MODULE
DLLCLBK const char* ModuleDate() { return kBuildDate; }
#endif
