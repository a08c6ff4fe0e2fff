// The SDK's VESSEL calls that take a module's transform object (MGROUP_TRANSFORM,
// whose type a virtual call answers), in the simulator's ABI: the transform is
// read here and handed to the world as plain data (plugin_abi.h). Windows only: there
// the host's own definition (sdk/mesh_calls.cpp) is compiled by the other
// compiler, which calls nothing of a module's but C functions; elsewhere that
// definition is the one there is.
#include "plugin_abi.h"

ANIMATIONCOMPONENT_HANDLE VESSEL::AddAnimationComponent(UINT anim, double state0, double state1,
                                                        MGROUP_TRANSFORM* trans,
                                                        ANIMATIONCOMPONENT_HANDLE parent) const {
    const SimhostTransform t = SimhostReadTransform(trans);
    return SimhostAddAnimationComponent(this, anim, state0, state1, &t, parent);
}
