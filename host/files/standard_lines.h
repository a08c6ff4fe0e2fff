// A vessel's standard scenario lines: what VESSEL2's default clbkSaveState
// writes into the vessel's block (and the host writes for a bare vessel), and
// what VESSEL::ParseScenarioLineEx reads back into the vessel's state
// (world/object_state.h). One table in standard_lines.cpp gives both directions.
//
// The lines, in the order written, as the simulator's scenario files spell them:
//
//   STATUS Orbiting Earth        the gravity reference; left out without one
//   RPOS -4003757.5 4789349 2    position relative to it [m], global axes
//   RVEL 5196.5 3104.6 -2170.25  velocity relative to it [m/s]
//   AROT 10 -20 30               the orientation [deg]: the rotation R below
//   VROT 0 0 0.5                 angular velocity [deg/s] about the vessel's axes
//   PRPLEVEL 0:0.992 1:0         every tank's mass over its maximum, by index
//   THLEVEL 0:1 3:0.5            the level of each thruster that burns, by index
//
// and read in its older form only: `FUEL 0.5`, the first tank's level.
//
// AROT x y z (radians once read) is R, vessel frame to global, with rows
// (cy cz, cy sz, -sy), (sx sy cz - cx sz, sx sy sz + cx cz, sx cy),
// (cx sy cz + sx sz, cx sy sz - sx cz, cx cy), sx = sin x and so on; the angles
// written are the ones that give R back (y within +-90 degrees).
//
// Invariants:
//  - A number is written in the fewest digits (15 to 17) that read back as the
//    same double, so a saved position, velocity or level is read back exactly;
//    AROT and VROT go through degrees, and a level through the tank's maximum,
//    so those come back to within the last bits.
//  - A line applies at once, and its order in the block does not matter: the
//    reference lives in the VESSELSTATUS2 the reader is given (rbody), RPOS and
//    RVEL are taken relative to what it names then, and a later STATUS moves the
//    vessel with its reference so that what RPOS and RVEL said still holds.
//    Without a status (null, or not of version 2) every line stands alone and
//    positions and velocities are global.
//  - `STATUS Landed REF` names the reference as `Orbiting` does (nothing lands
//    here); a reference that names no celestial body of the world is none.
//  - PRPLEVEL sets the tanks that exist (the class made them before the load),
//    each level held within 0 and 1; an index without its tank is passed over.
//  - Every other line (ALT, POS, HEADING, ELEMENTS, AFCMODE, NAVFREQ ...), and a
//    standard one whose numbers do not read, is taken without effect; while an
//    UnappliedLines lives, the lines of the first kind are noted in it.
#ifndef VARX_HOST_STANDARD_LINES_H
#define VARX_HOST_STANDARD_LINES_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

// The rotation AROT's angles (radians) give.
MATRIX3 RotationOfAngles(const VECTOR3& angles);

// While one lives, each line ParseStandardLine does not know is noted in it
// (a scenario's warnings); they nest, the innermost taking the lines.
class UnappliedLines {
public:
    UnappliedLines();
    ~UnappliedLines();
    UnappliedLines(const UnappliedLines&) = delete;
    UnappliedLines& operator=(const UnappliedLines&) = delete;
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    std::vector<std::string>* previous_;
};

// The vessel's standard lines, written into the block being saved.
void WriteStandardLines(OBJHANDLE vessel, FILEHANDLE scn);
// One line of a vessel's block applied to the vessel; `status` as
// ParseScenarioLineEx is given it (a VESSELSTATUS2, which gets what was read).
void ParseStandardLine(OBJHANDLE vessel, const char* line, void* status);
// Every line of a block (up to its END) given to ParseStandardLine with one
// status: what VESSEL2's default clbkLoadStateEx does, and a bare vessel's load.
void ReadStandardLines(OBJHANDLE vessel, FILEHANDLE scn);

// A creation status applied to a new vessel, as the simulator applies the one
// oapiCreateVessel or oapiCreateVesselEx was given (the latter through
// VESSEL2's default clbkSetStateEx): the position and velocity relative to
// rbody (global without one), the angular velocity, and the levels it gives.
// VESSELSTATUS: `fuel` is the first tank's level, `eng_main` the main group's
// level (negative: the retro group's), `eng_hovr` the hover group's.
// VESSELSTATUS2 (version 2; any other is passed over): each `fuel` entry a
// tank's level by index, each `thruster` entry a thruster's. The orientation
// (arot) and what lands or docks are taken without effect.
void ApplyVesselStatus(OBJHANDLE vessel, const VESSELSTATUS& status);
void ApplyVesselStatus2(OBJHANDLE vessel, const void* status);

}  // namespace simhost

#endif
