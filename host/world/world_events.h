// The world's one call upward: what the model tells the host above it as its
// events happen. The model never includes what it notifies (the modules, the
// instruments); it calls these, which are declared here and defined once above
// it (host/wiring/world_events.cpp), where each event is handed on in the
// simulator's order.
//
// Each is called on the simulation thread, at the moment the comment names, and
// may run module code: what that code lets out (a ModuleError) comes back out of
// the call, and the model keeps its own state consistent around it (a frame
// still ends its scope, a deletion still releases the record).
#ifndef VARX_HOST_WORLD_EVENTS_H
#define VARX_HOST_WORLD_EVENTS_H

#include "Orbitersdk.h"

namespace simhost {
namespace events {

// A simulation has started (its clock runs); the focus vessel (or null) is
// announced before the start itself.
void SimulationStarted(OBJHANDLE focus);
// A simulation is about to end: its deletions are done, its clock still runs.
void SimulationEnding();
// A frame has begun, paused or not, its times set: the user's input of the
// frame comes now, before its pre-step (`running`: not paused).
void FrameBegun(bool running);
// A frame's pre-step and post-step, around the motion's update, in a frame that
// is not paused.
void PreStep(double simt, double simdt, double mjd);
void PostStep(double simt, double simdt, double mjd);
// The pause or the time acceleration changed.
void PauseChanged(bool paused);
void TimeAccelerationChanged(double newWarp, double oldWarp);
// A vessel came into being during a simulation or outside one.
void VesselMade(OBJHANDLE hVessel);
// The focus moved (it is newFocus already), in a simulation or outside one.
void FocusChanged(OBJHANDLE newFocus, OBJHANDLE oldFocus);
// A vessel is about to go, while its handle is still valid; its record is
// released once this returns, whatever it lets out.
void VesselLeaving(OBJHANDLE hVessel);

}  // namespace events
}  // namespace simhost

#endif
