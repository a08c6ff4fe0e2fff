// The one definition of the world's events (world/world_events.h): each handed
// on to the modules and the instruments in the simulator's order (hostapp.h
// lists it as plug-ins may rely on it). The only file that knows both the
// model's events and who hears them; it keeps no state.
#include "instruments/instruments.h"
#include "modules/modules.h"
#include "scenarios/scenarios.h"
#include "world/world.h"

namespace simhost {
namespace {

// A focus change told during a simulation: the vessels concerned first, then
// the modules.
void AnnounceFocus(OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    VesselsFocusChanged(newFocus, oldFocus);
    NotifyFocusChanged(newFocus, oldFocus);
}

}  // namespace

namespace events {

// A scenario's MFDs open once every module knows the simulation has started.
void SimulationStarted(OBJHANDLE focus) {
    AnnounceFocus(focus, nullptr);
    NotifySimulationStart();
    OpenScenarioMfds();
}

// As in the simulator, the MFDs are gone before the end is announced; no key
// outlasts the simulation.
void SimulationEnding() {
    CloseAllMfds();
    NotifySimulationEnd();
    ClearKeyboard();
}

// The keys typed since the last frame, to the modules and the focus vessel.
void FrameBegun(bool running) { DeliverKeys(running); }

void PreStep(double simt, double simdt, double mjd) {
    NotifyPreStep(simt, simdt, mjd);
    VesselsPreStep(simt, simdt, mjd);
}

void PostStep(double simt, double simdt, double mjd) {
    NotifyPostStep(simt, simdt, mjd);
    VesselsPostStep(simt, simdt, mjd);
    // Then the animations of the vessels that asked for them, as their visuals are updated.
    VesselsAnimate(simt);
}

void PauseChanged(bool paused) { NotifyPause(paused); }

void TimeAccelerationChanged(double newWarp, double oldWarp) { NotifyTimeAccChanged(newWarp, oldWarp); }

void VesselMade(OBJHANDLE hVessel) { AnnounceNewVessel(hVessel); }

// The modes taken out for the old focus are back, in a simulation or outside one.
void FocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus) {
    MfdFocusChanged();
    if (SimulationRunning()) AnnounceFocus(newFocus, oldFocus);
}

// clbkDeleteVessel to every module while the handle is valid, the vessel's MFDs
// closed, its module's ovcExit. Each step runs whatever the one before let out;
// the first failure is passed on once all have run.
void VesselLeaving(OBJHANDLE hVessel) {
    FirstFailure steps;
    steps.Run([&] { NotifyDeleteVessel(hVessel); });
    steps.Run([&] { CloseMfdsOn(hVessel); });
    steps.Run([&] { ExitVesselModule(hVessel); });
    steps.Rethrow();
}

}  // namespace events
}  // namespace simhost
