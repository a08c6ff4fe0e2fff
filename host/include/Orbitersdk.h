// The one header that add-on modules include to reach the host SDK: the six,
// in the published order.
#ifndef ORBITERSDK_H
#define ORBITERSDK_H

#include "DrawAPI.h"
#include "OrbiterAPI.h"
#include "ModuleAPI.h"
#include "CelBodyAPI.h"
#include "VesselAPI.h"
#include "MFDAPI.h"

#endif
