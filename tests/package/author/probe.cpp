// A vessel module of an author's own: the class Probe, of 250 kg.
#include "Orbitersdk.h"

namespace {

class Probe : public VESSEL2 {
public:
    Probe(OBJHANDLE h, int flightmodel) : VESSEL2(h, flightmodel) {}
    void clbkSetClassCaps(FILEHANDLE) override { SetEmptyMass(250); }
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Probe(h, flightmodel); }
// VESSEL has no virtual destructor: the module deletes its own class.
DLLCLBK void ovcExit(VESSEL* v) { delete static_cast<Probe*>(v); }
