// The notifications the host sends to every module object (clbkPreStep,
// clbkSimulationStart, clbkDeleteVessel, ...), in registration order, each in the
// module's ABI (abi/plugin_abi.h). When each is sent, and in which order with the
// vessels' own callbacks and the instruments, is the host's wiring of the world's
// events (host/wiring/world_events.cpp).
#include "plugins.h"
#include "abi/plugin_abi.h"
#include "host_frames.h"

namespace simhost {

void NotifySimulationStart() {
    NotifyModules([](oapi::Module* m) { SimhostNotifySimulationStart(m); });
}

void NotifySimulationEnd() {
    NotifyModules([](oapi::Module* m) { SimhostNotifySimulationEnd(m); });
}

void NotifyPreStep(double simt, double simdt, double mjd) {
    NotifyModules([&](oapi::Module* m) { SimhostNotifyPreStep(m, simt, simdt, mjd); });
}

void NotifyPostStep(double simt, double simdt, double mjd) {
    NotifyModules([&](oapi::Module* m) { SimhostNotifyPostStep(m, simt, simdt, mjd); });
}

void NotifyPause(bool paused) {
    NotifyModules([paused](oapi::Module* m) { SimhostNotifyPause(m, paused); });
}

void NotifyTimeAccChanged(double newWarp, double oldWarp) {
    NotifyModules([&](oapi::Module* m) { SimhostNotifyTimeAccChanged(m, newWarp, oldWarp); });
}

void NotifyFocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    NotifyModules([&](oapi::Module* m) { SimhostNotifyFocusChanged(m, newFocus, oldFocus); });
}

void NotifyDeleteVessel(OBJHANDLE hVessel) {
    NotifyModules([hVessel](oapi::Module* m) { SimhostNotifyDeleteVessel(m, hVessel); });
}

void AnnounceNewVessel(OBJHANDLE hVessel) {
    if (!SimulationRunning()) return;
    NotifyModules([hVessel](oapi::Module* m) { SimhostNotifyNewVessel(m, hVessel); });
}

}  // namespace simhost
