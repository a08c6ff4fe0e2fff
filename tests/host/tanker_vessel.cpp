// A vessel module that leaves its scenario callbacks to VESSEL2's defaults: its
// class is a 1000 kg craft with three tanks (400 kg full, 100 kg holding 25 kg,
// 50 kg empty), so that a test sees what the default clbkSaveState writes and the
// default clbkLoadStateEx reads back into tanks the class made first.
#include "Orbitersdk.h"

namespace {

class Tanker final : public VESSEL2 {
public:
    Tanker(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkSetClassCaps(FILEHANDLE) override {
        SetEmptyMass(1000);
        CreatePropellantResource(400);
        CreatePropellantResource(100, 25);
        CreatePropellantResource(50, 0);
    }
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Tanker(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Tanker*>(vessel); }
