// The motion of the world's objects: the door of host/world/motion/, where the
// flight model lives. The clock (world/frames.cpp) calls it once a frame, between
// the pre-step and the post-step; it reads and changes the objects' state
// (object_state.h) and nothing else.
#ifndef VARX_HOST_MOTION_H
#define VARX_HOST_MOTION_H

namespace simhost {

// The state update of one frame: every vessel's thrusters burn and move it by
// simdt seconds of simulation time. A frame of no time (paused) only clears what
// an update reports of its last step (single-step levels, flow rates).
void AdvanceVessels(double simdt);

}  // namespace simhost

#endif
