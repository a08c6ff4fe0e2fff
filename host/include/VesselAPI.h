// Our declaration of the host's vessel interface, as far as add-on modules here use it.
#ifndef VESSELAPI_H
#define VESSELAPI_H

#include "OrbiterAPI.h"

class OAPIFUNC VESSEL {
public:
    VESSEL(OBJHANDLE hVessel, int fmodel = 1);
    virtual ~VESSEL();

    // The vessel's handle, as passed to the object queries.
    const OBJHANDLE GetHandle() const;
    // The vessel's name, zero-terminated, owned by the host.
    char* GetName() const;

protected:
    OBJHANDLE hVessel;
    void* hostData;   // the host's own record of the vessel
};

#endif
