// ==============================================================
//              MeshVessel: a probe with a telescopic mast
// --------------------------------------------------------------
// A probe whose mesh (Meshes/MeshVessel.msh) has a hull, a mast and
// a beacon. The probe's visual is edited as it is made: the beacon
// is hidden until the mast is out, the mast's tip vertices are moved
// out as the mast extends (a step at a time), and the hull's vertex
// normals are flipped once, as a repaint would. The mast extends at
// 1 m/s from 0 to 2 m once the probe has been flying for a second.
// ==============================================================

#define STRICT
#define ORBITER_MODULE

#include "OrbiterSdk.h"

const double MAST_SPEED  = 1.0;     // [m/s]
const double MAST_LENGTH = 2.0;     // [m]
const double MAST_TOP    = 1.0;     // the mast's tip in the mesh file, above the hull [m]

enum { GRP_HULL = 0, GRP_MAST = 1, GRP_BEACON = 2 };

class MeshVessel: public VESSEL3 {
public:
	MeshVessel (OBJHANDLE hVessel, int flightmodel);
	void clbkSetClassCaps (FILEHANDLE cfg);
	void clbkVisualCreated (VISHANDLE vis, int refcount);
	void clbkVisualDestroyed (VISHANDLE vis, int refcount);
	void clbkPostStep (double simt, double simdt, double mjd);

private:
	void ExtendMast (DEVMESHHANDLE hDevMesh);
	void ShowStatus ();

	MESHHANDLE hMeshTpl;   // the global template
	UINT mesh_idx;
	VISHANDLE hVis;
	double mast;           // how far out [m]
	DWORD ntip;            // the mast's tip vertices
	WORD tipIdx[4];
};

MeshVessel::MeshVessel (OBJHANDLE hVessel, int flightmodel)
: VESSEL3 (hVessel, flightmodel)
{
	hMeshTpl = NULL;
	mesh_idx = 0;
	hVis     = NULL;
	mast     = 0.0;
	ntip     = 0;
}

void MeshVessel::clbkSetClassCaps (FILEHANDLE cfg)
{
	SetSize (2.0);
	SetEmptyMass (350.0);
	SetPMI (_V(0.8,0.8,0.5));

	hMeshTpl = oapiLoadMeshGlobal ("MeshVessel");
	if (!hMeshTpl) {
		oapiWriteLog ("MeshVessel: no mesh Meshes\\MeshVessel.msh");
		return;
	}
	mesh_idx = AddMesh (hMeshTpl);
	SetMeshVisibilityMode (mesh_idx, MESHVIS_ALWAYS);

	// The tip of the mast: its vertices at the mesh file's top
	MESHGROUP *mg = oapiMeshGroup (hMeshTpl, GRP_MAST);
	for (DWORD i = 0; mg && i < mg->nVtx && ntip < 4; i++)
		if (mg->Vtx[i].y >= MAST_TOP - 1e-3) tipIdx[ntip++] = (WORD)i;
}

void MeshVessel::clbkVisualCreated (VISHANDLE vis, int refcount)
{
	hVis = vis;
	DEVMESHHANDLE hDevMesh = GetDevMesh (vis, mesh_idx);
	if (!hDevMesh) return;

	// The beacon stays hidden until the mast is out
	GROUPEDITSPEC ges;
	memset (&ges, 0, sizeof(ges));
	ges.flags = GRPEDIT_SETUSERFLAG;
	ges.UsrFlag = 3;
	oapiEditMeshGroup (hDevMesh, GRP_BEACON, &ges);

	// The hull's normals point inward in the file: turn them out
	MESHGROUP *hull = oapiMeshGroup (hDevMesh, GRP_HULL);
	if (hull) {
		NTVERTEX *vtx = new NTVERTEX[hull->nVtx];
		for (DWORD i = 0; i < hull->nVtx; i++) {
			vtx[i] = hull->Vtx[i];
			vtx[i].nx = -vtx[i].nx; vtx[i].ny = -vtx[i].ny; vtx[i].nz = -vtx[i].nz;
		}
		memset (&ges, 0, sizeof(ges));
		ges.flags = GRPEDIT_VTXNML;
		ges.Vtx = vtx;
		ges.nVtx = hull->nVtx;
		oapiEditMeshGroup (hDevMesh, GRP_HULL, &ges);
		delete []vtx;
	}
	ExtendMast (hDevMesh);
}

void MeshVessel::clbkVisualDestroyed (VISHANDLE vis, int refcount)
{
	if (vis == hVis) hVis = NULL;
}

// The tip vertices at the mast's length; the beacon shown once it is out
void MeshVessel::ExtendMast (DEVMESHHANDLE hDevMesh)
{
	NTVERTEX vtx[4];
	GROUPEDITSPEC ges;
	memset (&ges, 0, sizeof(ges));
	for (DWORD i = 0; i < ntip; i++) vtx[i].y = (float)(MAST_TOP + mast);
	ges.flags = GRPEDIT_VTXCRDY;
	ges.Vtx = vtx;
	ges.nVtx = ntip;
	ges.vIdx = tipIdx;
	oapiEditMeshGroup (hDevMesh, GRP_MAST, &ges);

	if (mast >= MAST_LENGTH) {
		memset (&ges, 0, sizeof(ges));
		ges.flags = GRPEDIT_SETUSERFLAG;
		ges.UsrFlag = 0;
		oapiEditMeshGroup (hDevMesh, GRP_BEACON, &ges);
	}
}

void MeshVessel::clbkPostStep (double simt, double simdt, double mjd)
{
	if (mast < MAST_LENGTH) {
		mast += MAST_SPEED*simdt;
		if (mast > MAST_LENGTH) mast = MAST_LENGTH;
		if (hVis) ExtendMast (GetDevMesh (hVis, mesh_idx));
	}
	ShowStatus ();
}

// What the visual's mesh holds now
void MeshVessel::ShowStatus ()
{
	DEVMESHHANDLE hDevMesh = hVis ? GetDevMesh (hVis, mesh_idx) : NULL;
	MESHGROUP *mast_grp = hDevMesh ? oapiMeshGroup (hDevMesh, GRP_MAST) : NULL;
	MESHGROUP *hull     = hDevMesh ? oapiMeshGroup (hDevMesh, GRP_HULL) : NULL;
	MESHGROUP *beacon   = hDevMesh ? oapiMeshGroup (hDevMesh, GRP_BEACON) : NULL;
	MESHGROUP *tpl      = hMeshTpl ? oapiMeshGroup (hMeshTpl, GRP_MAST) : NULL;
	if (!mast_grp || !hull || !beacon || !tpl || !ntip) {
		sprintf (oapiDebugString(), "no visual mesh (groups %d, tip %d)",
			hMeshTpl ? (int)oapiMeshGroupCount (hMeshTpl) : -1, (int)ntip);
		return;
	}
	sprintf (oapiDebugString(), "mast %0.2f tip %0.2f template %0.2f hull-ny %0.1f beacon %d",
		mast, mast_grp->Vtx[tipIdx[0]].y, tpl->Vtx[tipIdx[0]].y, hull->Vtx[0].ny, (int)beacon->UsrFlag);
}

DLLCLBK VESSEL *ovcInit (OBJHANDLE hvessel, int flightmodel)
{
	return new MeshVessel (hvessel, flightmodel);
}

DLLCLBK void ovcExit (VESSEL *vessel)
{
	if (vessel) delete (MeshVessel*)vessel;
}
