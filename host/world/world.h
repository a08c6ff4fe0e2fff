// The stand-in host's simulation objects, for the other parts of the host.
#ifndef VARX_HOST_WORLD_H
#define VARX_HOST_WORLD_H

#include "OrbiterAPI.h"

#include <functional>
#include <vector>

namespace simhost {

// Live objects in creation order.
OAPIFUNC std::vector<OBJHANDLE> LiveObjects();
OAPIFUNC bool IsLive(OBJHANDLE hObj);

// Called with a vessel's handle just before the vessel is deleted, while the handle
// is still valid (the host's vessel-deletion notification hangs on this).
OAPIFUNC void SetVesselDeletionListener(std::function<void(OBJHANDLE)> listener);

}  // namespace simhost

#endif
