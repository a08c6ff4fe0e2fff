// A vessel module with a door: its mesh, and an animation that turns the door
// group about its hinge, with a bolt that slides along the door, both defined
// with transform objects of the module's own (in the simulator's ABI on
// Windows, where the host reads them through their table of virtual functions).
// When its visual comes it marks the door group of the visual's mesh; when the
// visual goes it logs whether the mesh was still there. One named Clock asks
// for clbkAnimate and opens its door with the simulation's time.
#include "Orbitersdk.h"

namespace {

UINT doorGroup[] = {1};
UINT boltGroup[] = {2};

class DoorVessel final : public VESSEL2 {
public:
    DoorVessel(OBJHANDLE h, int fmodel)
        : VESSEL2(h, fmodel),
          hinge_(0, doorGroup, 1, _V(2, 0, 0), _V(0, 1, 0), static_cast<float>(PI05)),
          bolt_(0, boltGroup, 1, _V(1, 0, 0)) {}

    void clbkSetClassCaps(FILEHANDLE) override {
        // "Clock" opens its door with the simulation's time, frame by frame.
        char name[16];
        oapiGetObjectName(GetHandle(), name, sizeof name);
        clock_ = name[0] == 'C' && name[1] == 'l';
        if (clock_) RegisterAnimation();
        AddMesh("Ship");
        const UINT door = CreateAnimation(0);
        ANIMATIONCOMPONENT_HANDLE swing = AddAnimationComponent(door, 0, 0.5, &hinge_);
        AddAnimationComponent(door, 0.5, 1, &bolt_, swing);
    }

    void clbkAnimate(double simt) override { SetAnimation(0, simt < 1 ? simt : 1); }

    // As add-ons mark their visual's mesh: the door group's user flag.
    void clbkVisualCreated(VISHANDLE vis, int) override {
        GROUPEDITSPEC ges = {GRPEDIT_SETUSERFLAG, 0x5a, nullptr, 0, nullptr};
        oapiEditMeshGroup(GetDevMesh(vis, 0), 1, &ges);
    }
    void clbkVisualDestroyed(VISHANDLE vis, int) override { oapiWriteLog(GetDevMesh(vis, 0) ? (char*)"visual gone" : (char*)"no mesh"); }

private:
    bool clock_ = false;
    MGROUP_ROTATE hinge_;
    MGROUP_TRANSLATE bolt_;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE h, int flightmodel) { return new DoorVessel(h, flightmodel); }
DLLCLBK void ovcExit(VESSEL* v) { delete static_cast<DoorVessel*>(v); }
