// The stand-in host's model of the world: the door of host/world/.
//
// The model is the objects (their records, handles and names, the focus), their
// physical state (object_state.h), the simulation's clock and frames, and the
// motion that a frame's update applies (motion/). It calls no module and no
// instrument: what happens in it goes up through one seam (world_events.h).
// What a host program asks of the model directly is public (host_world.h,
// host_frames.h, host_records.h, simworld.h); this door adds what the rooms above
// need of it. Every call belongs on the simulation thread.
#ifndef VARX_HOST_WORLD_H
#define VARX_HOST_WORLD_H

#include "Orbitersdk.h"
#include "host_frames.h"
#include "host_records.h"
#include "host_world.h"
#include "simworld.h"

#include "meshes.h"
#include "object_state.h"
#include "world_events.h"

#include <exception>
#include <string>

namespace simhost {

// Runs each step of a teardown whatever the steps before it let out, and passes
// on the first failure once all have run (Rethrow), so that a deletion is never
// half done.
class FirstFailure {
public:
    template <typename Call>
    void Run(Call&& call) {
        try {
            call();
        } catch (...) {
            if (!failure_) failure_ = std::current_exception();
        }
    }
    void Rethrow() const {
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    std::exception_ptr failure_;
};

// ---- The objects (objects.cpp) --------------------------------------------------------
// A new object's record, with no notification (OBJTP_VESSEL: a bare vessel).
OBJHANDLE MakeObject(int objectType, const std::string& name);
// Releases a live object's record with no notification: a vessel that never
// came into being (its module made no interface).
void DiscardObject(OBJHANDLE hObj);
// The interface oapiGetVesselInterface answers for a live vessel; null: the
// record's own VESSEL again.
void SetVesselInterface(OBJHANDLE hVessel, VESSEL* vessel);
// A live object's name; null for anything else.
const char* ObjectName(OBJHANDLE hObj);
// The celestial bodies (the SDK's "gbodies"): planets, stars and other bodies.
inline bool IsCelestialBody(int objectType) {
    return objectType == OBJTP_PLANET || objectType == OBJTP_STAR || objectType == OBJTP_CBODY;
}
// The first live object of that name whose type `match` accepts; null for none.
OBJHANDLE FindObject(const char* name, bool (*match)(int objectType));
// Gives a live vessel (or nothing) the focus; a change is announced
// (events::FocusChanged).
void ChangeFocus(OBJHANDLE hVessel);

// What the SDK's object queries read. Like the simulator's, they trust the
// handle: a stale one is read all the same, and the read faults. Each read of a
// type counts in ObjectQueries.
int RecordType(OBJHANDLE hObj);
// The interface of a vessel's record (null for a record of anything else).
VESSEL* RecordInterface(OBJHANDLE hVessel);
VESSEL* FocusInterface();
// The name in the record a VESSEL stands for.
char* RecordName(const Vessel* record);

// ---- The clock's requests (frames.cpp) -------------------------------------------------
// oapiDeleteVessel: during a simulation the vessel goes at its frame's end (once,
// however often it is asked for), outside one at once. False for anything but a
// live vessel.
bool RequestDeletion(OBJHANDLE hVessel);
// oapiSetTimeAcceleration: held to the range; during a frame it takes effect at
// the next frame's start, between frames at once. Nothing without a simulation.
void RequestTimeAcceleration(double warp);
// The MJD at simulation time simt, and at the current system time (the
// simulation's starting date advanced by system time: the wall clock's would
// differ from run to run).
double MjdAt(double simt);
double SysMjd();

}  // namespace simhost

#endif
