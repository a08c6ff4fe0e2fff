// A vessel module on VESSEL4 that logs the callbacks the host calls on it, each
// at its own slot of the simulator's table: a key sent to it
// (clbkConsumeBufferedKey, of VESSEL2's part), the navigation modes
// (clbkNavProcess, VESSEL4's own), and an MFD mode of its own
// (VESSEL4::RegisterMFDMode, taken out again at its destruction).
#include "Orbitersdk.h"
#include "log_line.h"

namespace {

OAPI_MSGTYPE OwnModeProc(UINT, UINT, WPARAM, LPARAM) { return 0; }

class Fourth final : public VESSEL4 {
public:
    Fourth(OBJHANDLE h, int fmodel) : VESSEL4(h, fmodel) {}
    ~Fourth() {
        LogLine() << "V " << GetName() << " mode taken out " << UnregisterMFDMode(mode_);
    }

    void clbkSetClassCaps(FILEHANDLE) override {
        static char name[] = "Fourth's own";
        MFDMODESPECEX spec = {name, OAPI_KEY_F, nullptr, OwnModeProc};
        mode_ = RegisterMFDMode(spec);
        LogLine() << "V " << GetName() << " mode " << (mode_ >= 1000);
    }
    int clbkConsumeBufferedKey(DWORD key, bool down, char* kstate) override {
        LogLine() << "V " << GetName() << " key " << static_cast<int>(key) << (down ? " down" : " up") << " state "
                  << static_cast<int>(kstate[key]);
        return 1;
    }
    int clbkNavProcess(int mode) override {
        LogLine() << "V " << GetName() << " clbkNavProcess " << mode;
        return 0;
    }
    // Not called by the host: here to stand in their slots before clbkNavProcess.
    int clbkGeneric(int, int, void*) override { return 0; }
    void clbkGetRadiationForce(const VECTOR3&, VECTOR3& F, VECTOR3& pos) override {
        F = pos = _V(0, 0, 0);
    }

private:
    int mode_ = 0;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new Fourth(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* vessel) { delete static_cast<Fourth*>(vessel); }
