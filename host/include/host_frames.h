// The stand-in host for a host program (hostapp.h): driving the simulation's
// frames. Starting and ending a simulation, its steps, the pause, the time
// acceleration and the frame clock the modules read.
#ifndef VARX_HOST_HOST_FRAMES_H
#define VARX_HOST_HOST_FRAMES_H

#include "Orbitersdk.h"

#include <string>

namespace simhost {

// ---- Simulation ----------------------------------------------------------------------
// Starts at simulation and system time 0, at that MJD, with time acceleration 1.
OAPIFUNC bool StartSimulation(double mjd = 51544.5, std::string* error = nullptr);
OAPIFUNC bool EndSimulation(std::string* error = nullptr);
// Runs `seconds` of simulation time in frames of dt (one frame when dt is 0 or
// larger); each frame's system step is its length over the time acceleration.
// While paused the frames run with a simulation step of 0 (time stands still)
// and send no pre- or post-step; system time goes on.
OAPIFUNC bool Step(double seconds, double dt = 0, std::string* error = nullptr);
// clbkPause to every module at once (oapiSetPause); frames from the next on are
// paused or not. Nothing without a simulation or when nothing changes.
OAPIFUNC void SetPaused(bool paused);
OAPIFUNC bool SimulationRunning();
OAPIFUNC bool Paused();
OAPIFUNC double SimTime();
OAPIFUNC double Mjd();

// ---- The frame clock ------------------------------------------------------------------
// The current frame's simulation step, system time and system step (set at each
// frame's start and kept through it), and the time acceleration.
OAPIFUNC double SimStep();
OAPIFUNC double SysTime();
OAPIFUNC double SysStep();
OAPIFUNC double TimeAcceleration();
// Between frames, changes it at once with clbkTimeAccChanged(new, old) to every
// module (a module's oapiSetTimeAcceleration during a frame takes effect at the
// next frame's start). False, with the reason, without a simulation or outside
// kMinTimeAcceleration to kMaxTimeAcceleration.
constexpr double kMinTimeAcceleration = 0.1;
constexpr double kMaxTimeAcceleration = 100000;
OAPIFUNC bool SetTimeAcceleration(double warp, std::string* error = nullptr);

}  // namespace simhost

#endif
