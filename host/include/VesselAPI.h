// Our declaration of the host's vessel interface, as far as add-on modules here
// use it. The class has no virtual functions: a plug-in only holds the VESSEL*
// the host gives it and calls its members, which the host exports.
#ifndef VESSELAPI_H
#define VESSELAPI_H

#include "OrbiterAPI.h"

class Vessel;   // the host's own record of a vessel

class OAPIFUNC VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);

    // The vessel's handle, as passed to the object queries.
    const OBJHANDLE GetHandle() const;
    // The vessel's name, zero-terminated, owned by the host.
    char* GetName() const;

private:
    Vessel* vessel;
    short flightmodel;
    short version;
};

#endif
