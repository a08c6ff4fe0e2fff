// ==============================================================
//                AscentGraph: a GraphMFD mode
// --------------------------------------------------------------
// "Ascent Graph" plots the vessel's speed and its propellant over
// the last 60 samples, one sample a second: two graphs, one above
// the other, each with its own range. The UP button (or U) halves
// the speed graph's range, DN (or D) doubles it.
// ==============================================================

#define STRICT
#define ORBITER_MODULE

#include "orbitersdk.h"

#define NSAMPLE 60

class AscentGraph: public GraphMFD {
public:
	AscentGraph (DWORD w, DWORD h, VESSEL *vessel);
	~AscentGraph ();
	bool ConsumeKeyBuffered (DWORD key);
	char *ButtonLabel (int bt);
	int  ButtonMenu (const MFDBUTTONMENU **menu) const;
	void Update (HDC hDC);
	void Sample (double simt);
	static OAPI_MSGTYPE MsgProc (UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);

private:
	float absc[NSAMPLE];      // sample times, relative to now [s]
	float speed[NSAMPLE];     // [m/s]
	float fuel[NSAMPLE];      // [kg]
	int   gspeed, gfuel;      // the graphs
	float speedmax;           // the speed graph's range [m/s]
	double tsample;           // next sample due
};

int g_MFDmode;
AscentGraph *g_graph = 0;   // the open one, sampled each step

AscentGraph::AscentGraph (DWORD w, DWORD h, VESSEL *vessel)
: GraphMFD (w, h, vessel)
{
	int i;
	for (i = 0; i < NSAMPLE; i++) {
		absc[i]  = (float)(i - NSAMPLE + 1);
		speed[i] = 0.0f;
		fuel[i]  = (float)vessel->GetFuelMass();
	}
	speedmax = 100.0f;
	tsample  = 0.0;

	gspeed = AddGraph ();
	AddPlot (gspeed, absc, speed, NSAMPLE, 1);
	SetRange (gspeed, 0, absc[0], absc[NSAMPLE-1]);
	SetRange (gspeed, 1, 0.0f, speedmax);
	SetAxisTitle (gspeed, 0, "Time: s");
	SetAxisTitle (gspeed, 1, "Speed: m/s");

	gfuel = AddGraph ();
	AddPlot (gfuel, absc, fuel, NSAMPLE, 2);
	SetRange (gfuel, 0, absc[0], absc[NSAMPLE-1]);
	SetAutoRange (gfuel, 1);
	SetAxisTitle (gfuel, 0, "Time: s");
	SetAxisTitle (gfuel, 1, "Fuel: kg");
	g_graph = this;
}

AscentGraph::~AscentGraph ()
{
	if (g_graph == this) g_graph = 0;
}

void AscentGraph::Sample (double simt)
{
	if (simt < tsample) return;
	tsample = simt + 1.0;
	VECTOR3 v;
	oapiGetGlobalVel (pV->GetHandle(), &v);
	memmove (speed, speed+1, (NSAMPLE-1)*sizeof(float));
	memmove (fuel, fuel+1, (NSAMPLE-1)*sizeof(float));
	speed[NSAMPLE-1] = (float)length (v);
	fuel[NSAMPLE-1]  = (float)pV->GetFuelMass();
	InvalidateDisplay ();
}

bool AscentGraph::ConsumeKeyBuffered (DWORD key)
{
	switch (key) {
	case OAPI_KEY_U:
		speedmax *= 0.5f;
		SetRange (gspeed, 1, 0.0f, speedmax);
		InvalidateDisplay ();
		return true;
	case OAPI_KEY_D:
		speedmax *= 2.0f;
		SetRange (gspeed, 1, 0.0f, speedmax);
		InvalidateDisplay ();
		return true;
	}
	return false;
}

char *AscentGraph::ButtonLabel (int bt)
{
	static char *label[2] = {"UP", "DN"};
	return (bt < 2 ? label[bt] : 0);
}

int AscentGraph::ButtonMenu (const MFDBUTTONMENU **menu) const
{
	static const MFDBUTTONMENU mnu[2] = {
		{"Speed range", "down", 'U'},
		{"Speed range", "up", 'D'}
	};
	if (menu) *menu = mnu;
	return 2;
}

void AscentGraph::Update (HDC hDC)
{
	Title (hDC, "Ascent Graph");
	Plot (hDC, gspeed, ch*2, (H+ch)/2, "Speed");
	Plot (hDC, gfuel, (H+ch)/2+ch, H, "Propellant");
}

OAPI_MSGTYPE AscentGraph::MsgProc (UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam)
{
	switch (msg) {
	case OAPI_MSG_MFD_OPENED:
		return (OAPI_MSGTYPE)(new AscentGraph (LOWORD(wparam), HIWORD(wparam), (VESSEL*)lparam));
	}
	return 0;
}

DLLCLBK void InitModule (HINSTANCE hDLL)
{
	static char *name = "Ascent Graph";
	MFDMODESPECEX spec;
	spec.name    = name;
	spec.key     = OAPI_KEY_A;
	spec.context = NULL;
	spec.msgproc = AscentGraph::MsgProc;
	g_MFDmode = oapiRegisterMFDMode (spec);
}

DLLCLBK void ExitModule (HINSTANCE hDLL)
{
	oapiUnregisterMFDMode (g_MFDmode);
}

DLLCLBK void opcPostStep (double simt, double simdt, double mjd)
{
	if (g_graph) g_graph->Sample (simt);
}
