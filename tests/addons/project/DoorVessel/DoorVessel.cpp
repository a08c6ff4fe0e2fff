// ==============================================================
//                 DoorVessel: a cargo tug with bay doors
// --------------------------------------------------------------
// A small tug whose cargo bay doors swing open and shut on Ctrl+1.
// The doors are one group of the tug's mesh (Meshes/DoorVessel.msh),
// turned about the bay's hinge line by an animation that follows
// the doors' position each time step. The doors' state is kept in
// the scenario (DOORS status position), so a saved flight comes
// back with its doors where they were.
// ==============================================================

#define STRICT
#define ORBITER_MODULE

#include "orbitersdk.h"

// ==============================================================
// Some vessel parameters
// ==============================================================
const double  TUG_SIZE       = 6.0;        // mean radius [m]
const VECTOR3 TUG_CS         = {14.0, 16.0, 8.5}; // x,y,z cross sections [m^2]
const VECTOR3 TUG_PMI        = {2.4, 2.6, 1.1};   // principal moments of inertia (mass-normalised) [m^2]
const double  TUG_EMPTYMASS  = 1800.0;     // empty vessel mass [kg]
const double  TUG_FUELMASS   = 600.0;      // max fuel mass [kg]
const double  TUG_ISP        = 3.2e4;      // fuel-specific impulse [m/s]
const double  TUG_MAXMAINTH  = 2.0e4;      // main thrust [N]
const double  DOOR_OPERATING_SPEED = 0.25; // door travel per second: 4 s from shut to open
const UINT    GRP_DOOR       = 1;          // the doors' group in the mesh

// ==============================================================
// DoorVessel class interface
// ==============================================================

class DoorVessel: public VESSEL4 {
public:
	enum DoorStatus { DOOR_CLOSED, DOOR_OPEN, DOOR_CLOSING, DOOR_OPENING };

	DoorVessel (OBJHANDLE hVessel, int flightmodel);
	~DoorVessel ();
	void clbkSetClassCaps (FILEHANDLE cfg);
	void clbkLoadStateEx (FILEHANDLE scn, void *vs);
	void clbkSaveState (FILEHANDLE scn);
	void clbkPostCreation ();
	void clbkPostStep (double simt, double simdt, double mjd);
	int  clbkConsumeBufferedKey (DWORD key, bool down, char *kstate);

	void RevertDoors ();

private:
	void DefineAnimations ();
	void ShowStatus ();

	DoorStatus door_status;
	double door_proc;          // 0 = shut, 1 = open
	UINT anim_doors;
	UINT mesh_tug;
	MGROUP_ROTATE *door_rot;
	THRUSTER_HANDLE th_main;
	PROPELLANT_HANDLE ph_main;
};

static const char *StatusName (DoorVessel::DoorStatus s)
{
	static const char *name[4] = {"CLOSED", "OPEN", "CLOSING", "OPENING"};
	return name[s];
}

// ==============================================================
// Constructor / destructor
// ==============================================================

DoorVessel::DoorVessel (OBJHANDLE hVessel, int flightmodel)
: VESSEL4 (hVessel, flightmodel)
{
	door_status = DOOR_CLOSED;
	door_proc   = 0.0;
	door_rot    = 0;
	th_main     = NULL;
	ph_main     = NULL;
	DefineAnimations ();
}

DoorVessel::~DoorVessel ()
{
	delete door_rot;
}

// --------------------------------------------------------------
// The doors turn 100 degrees about the hinge along the bay's upper
// left edge
// --------------------------------------------------------------
void DoorVessel::DefineAnimations ()
{
	static UINT DoorGrp[1] = {GRP_DOOR};
	door_rot = new MGROUP_ROTATE (0, DoorGrp, 1, _V(-1.5,1.0,0), _V(0,0,1), (float)(100.0*RAD));
	anim_doors = CreateAnimation (0.0);
	AddAnimationComponent (anim_doors, 0, 1, door_rot);
}

// ==============================================================
// Overloaded callback functions
// ==============================================================

void DoorVessel::clbkSetClassCaps (FILEHANDLE cfg)
{
	SetSize (TUG_SIZE);
	SetEmptyMass (TUG_EMPTYMASS);
	SetCrossSections (TUG_CS);
	SetPMI (TUG_PMI);
	SetRotDrag (_V(0.1,0.1,0.1));
	SetCW (0.3, 0.3, 0.6, 0.9);

	ph_main = CreatePropellantResource (TUG_FUELMASS);
	th_main = CreateThruster (_V(0,0,-4), _V(0,0,1), TUG_MAXMAINTH, ph_main, TUG_ISP);
	CreateThrusterGroup (&th_main, 1, THGROUP_MAIN);

	mesh_tug = AddMesh (oapiLoadMeshGlobal ("DoorVessel"));
	SetMeshVisibilityMode (mesh_tug, MESHVIS_EXTERNAL);
}

void DoorVessel::clbkLoadStateEx (FILEHANDLE scn, void *vs)
{
	char *line;
	while (oapiReadScenario_nextline (scn, line)) {
		if (!_strnicmp (line, "DOORS", 5)) {
			int s;
			sscanf (line+5, "%d%lf", &s, &door_proc);
			door_status = (DoorStatus)(s & 3);
		} else {
			ParseScenarioLineEx (line, vs);
		}
	}
}

void DoorVessel::clbkSaveState (FILEHANDLE scn)
{
	char cbuf[256];
	VESSEL4::clbkSaveState (scn);
	sprintf (cbuf, "%d %0.4f", door_status, door_proc);
	oapiWriteScenario_string (scn, "DOORS", cbuf);
}

void DoorVessel::clbkPostCreation ()
{
	SetAnimation (anim_doors, door_proc);
	ShowStatus ();
}

void DoorVessel::clbkPostStep (double simt, double simdt, double mjd)
{
	if (door_status >= DOOR_CLOSING) {
		double da = simdt * DOOR_OPERATING_SPEED;
		if (door_status == DOOR_CLOSING) {
			if (door_proc > 0.0) door_proc = (door_proc > da ? door_proc-da : 0.0);
			else                 door_status = DOOR_CLOSED;
		} else {
			if (door_proc < 1.0) door_proc = (door_proc+da < 1.0 ? door_proc+da : 1.0);
			else                 door_status = DOOR_OPEN;
		}
		SetAnimation (anim_doors, door_proc);
	}
	ShowStatus ();
}

int DoorVessel::clbkConsumeBufferedKey (DWORD key, bool down, char *kstate)
{
	if (!down) return 0; // only process keydown events

	if (KEYMOD_CONTROL (kstate)) {
		switch (key) {
		case OAPI_KEY_1:  // operate cargo bay doors
			RevertDoors ();
			return 1;
		}
	}
	return 0;
}

void DoorVessel::RevertDoors ()
{
	door_status = (door_status == DOOR_CLOSED || door_status == DOOR_CLOSING) ?
		DOOR_OPENING : DOOR_CLOSING;
}

// The doors as the tug sees them and as its mesh shows them
void DoorVessel::ShowStatus ()
{
	sprintf (oapiDebugString(), "doors %s %0.3f anim %0.3f", StatusName (door_status),
		door_proc, GetAnimation (anim_doors));
}

// ==============================================================
// API callback interface
// ==============================================================

DLLCLBK VESSEL *ovcInit (OBJHANDLE hvessel, int flightmodel)
{
	return new DoorVessel (hvessel, flightmodel);
}

DLLCLBK void ovcExit (VESSEL *vessel)
{
	if (vessel) delete (DoorVessel*)vessel;
}
