// The SDK's time calls and its deletion of a vessel, on the world's clock
// (world/frames.cpp keeps the times and the simulator's timing of a deletion).
#include "world/world.h"

using namespace simhost;

double oapiGetSimTime() { return SimTime(); }
double oapiGetSimStep() { return SimStep(); }
double oapiGetSysTime() { return SysTime(); }
double oapiGetSysStep() { return SysStep(); }
double oapiGetSimMJD() { return Mjd(); }
double oapiGetSysMJD() { return SysMjd(); }
double oapiTime2MJD(double simt) { return MjdAt(simt); }
double oapiGetTimeAcceleration() { return TimeAcceleration(); }
void oapiSetTimeAcceleration(double warp) { RequestTimeAcceleration(warp); }
bool oapiGetPause() { return Paused(); }
void oapiSetPause(bool pause) { SetPaused(pause); }
double oapiGetFrameRate() { return SysStep() > 0 ? 1.0 / SysStep() : 0.0; }

// The alternative camera target means nothing to a host without a camera.
bool oapiDeleteVessel(OBJHANDLE hVessel, OBJHANDLE) { return RequestDeletion(hVessel); }
