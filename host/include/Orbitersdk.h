// The one header that add-on modules include to reach the host SDK.
#ifndef ORBITERSDK_H
#define ORBITERSDK_H

#include "OrbiterAPI.h"
#include "VesselAPI.h"
#include "DrawAPI.h"
#include "MFDAPI.h"
#include "ModuleAPI.h"

#endif
