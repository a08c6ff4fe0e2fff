// The host's access to what VESSEL keeps private (VESSEL names this class its
// friend): the record a VESSEL stands for, and its version, which a VESSEL2 or
// VESSEL3 or VESSEL4 constructor raises so that the host knows it may call the callbacks.
// Header-only and free of the C++ library, so that the side compiled in the
// plug-ins' ABI includes it as well.
#ifndef VARX_HOST_VESSEL_RECORD_ACCESS_H
#define VARX_HOST_VESSEL_RECORD_ACCESS_H

#include "VesselAPI.h"

class VesselRecordAccess {
public:
    // 0: a VESSEL alone; 1: VESSEL2 and its callbacks; 2: VESSEL3 as well; 3: VESSEL4.
    static int Version(const VESSEL& v) { return v.version; }
    static void SetVersion(VESSEL& v, int version) { v.version = static_cast<short>(version); }
    static Vessel* Record(const VESSEL& v) { return v.vessel; }
};

#endif
