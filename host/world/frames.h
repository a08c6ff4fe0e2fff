// What the world's objects need of its clock (frames.cpp), inside the world.
#ifndef VARX_HOST_FRAMES_H
#define VARX_HOST_FRAMES_H

#include "Orbitersdk.h"

namespace simhost {

// A vessel that goes now no longer waits for its frame's end.
void ForgetDeletion(OBJHANDLE hVessel);

}  // namespace simhost

#endif
