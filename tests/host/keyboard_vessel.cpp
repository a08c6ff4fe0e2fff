// A vessel module that writes to the host's log every key the host hands it
// (clbkConsumeDirectKey, clbkConsumeBufferedKey) and its pre-step, so that a
// test can hold the host to what the focus vessel gets of a frame's keys.
#include "Orbitersdk.h"
#include "key_state_text.h"

namespace {

class KeyedVessel final : public VESSEL2 {
public:
    KeyedVessel(OBJHANDLE h, int fmodel) : VESSEL2(h, fmodel) {}

    void clbkPreStep(double, double, double) override { LogLine() << "V " << GetName() << " pre"; }

    int clbkConsumeDirectKey(char* kstate) override {
        LogLine line;
        KeyState(line << "V " << GetName() << " direct ", kstate);
        return 0;
    }

    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
        LogLine line;
        KeyState(line << "V " << GetName() << " buffered " << static_cast<int>(key) << (down ? " down " : " up "),
                 kstate);
        return 1;
    }
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new KeyedVessel(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<KeyedVessel*>(vessel); }
