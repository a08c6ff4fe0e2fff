// What the rest of the stand-in host needs of the objects' physical state
// (vessel_state.cpp): masses, tanks, thrusters, positions and velocities.
#ifndef VARX_HOST_VESSEL_STATE_H
#define VARX_HOST_VESSEL_STATE_H

#include "Orbitersdk.h"

namespace simhost {

// The state update of one frame, between its pre-step and its post-step: every
// vessel's thrusters burn and move it by simdt seconds of simulation time.
void AdvanceVessels(double simdt);
// Drops what is kept of an object that is being destroyed.
void ForgetObjectState(OBJHANDLE hObj);

}  // namespace simhost

#endif
