// ==============================================================
//                 GaugeMFD: a GDI MFD mode
// --------------------------------------------------------------
// "Gauges" shows the vessel's propellant and main engine level as
// bar gauges, with a scale that the GRD button (or G) hides and
// shows again. An MFD of the older kind: derived from MFD and drawn
// through the device context the simulator hands to Update.
// ==============================================================

#define STRICT
#define ORBITER_MODULE

#include "windows.h"
#include "OrbiterSDK.h"
#include "GaugeMfd.h"
#include "..\Common\MfdDraw.h"

// ==============================================================
// Global variables

int g_MFDmode; // identifier for the new MFD mode

// Declared as the mode's key table is, defined below (the simulator's
// compiler takes the later static)
extern int GaugeLevelColour (double level);

// ==============================================================
// API interface

DLLCLBK void InitModule (HINSTANCE hDLL)
{
	static char *name = "Gauges";   // MFD mode name
	MFDMODESPECEX spec;
	spec.name = name;
	spec.key = OAPI_KEY_G;          // MFD mode selection key
	spec.context = NULL;
	spec.msgproc = GaugeMFD::MsgProc; // MFD mode callback function

	// Register the new MFD mode with Orbiter
	g_MFDmode = oapiRegisterMFDMode (spec);
}

DLLCLBK void ExitModule (HINSTANCE hDLL)
{
	// Unregister the custom MFD mode when the module is unloaded
	oapiUnregisterMFDMode (g_MFDmode);
}

// ==============================================================
// MFD class implementation

GaugeMFD::GaugeMFD (DWORD w, DWORD h, VESSEL *vessel)
: MFD (w, h, vessel)
{
	showGrid = true;
	hGridPen = CreatePen (PS_DOT, 1, RGB(0,96,0));
}

GaugeMFD::~GaugeMFD ()
{
	DeleteObject (hGridPen);
}

bool GaugeMFD::ConsumeKeyBuffered (DWORD key)
{
	switch (key) {
	case OAPI_KEY_G:
		showGrid = !showGrid;
		InvalidateDisplay ();
		return true;
	}
	return false;
}

bool GaugeMFD::ConsumeButton (int bt, int event)
{
	if (!(event & PANEL_MOUSE_LBDOWN)) return false;
	static const DWORD btkey[1] = { OAPI_KEY_G };
	if (bt < 1) return ConsumeKeyBuffered (btkey[bt]);
	return false;
}

char *GaugeMFD::ButtonLabel (int bt)
{
	static char *label[1] = {"GRD"};
	return (bt < 1 ? label[bt] : 0);
}

int GaugeMFD::ButtonMenu (const MFDBUTTONMENU **menu) const
{
	static const MFDBUTTONMENU mnu[1] = {
		{"Scale on/off", 0, 'G'}
	};
	if (menu) *menu = mnu;
	return 1;
}

static int GaugeLevelColour (double level)
{
	return level < 0.2 ? 2 : level < 0.5 ? 1 : 0;
}

// Repaint the MFD
void GaugeMFD::Update (HDC hDC)
{
	static const COLORREF levelcol[3] = { RGB(0,255,0), RGB(255,255,0), RGB(255,0,0) };
	char cbuf[64];
	Title (hDC, "Gauges");

	int x0 = W/8, x1 = (W*5)/8;
	if (showGrid) {
		HPEN hOld = (HPEN)SelectObject (hDC, hGridPen);
		for (int i = 0; i <= 4; i++) {
			int x = x0 + ((x1-x0)*i)/4;
			MoveToEx (hDC, x, H/4, NULL);
			LineTo (hDC, x, (H*3)/4);
		}
		SelectObject (hDC, hOld);
	}

	double fuel = 0.0, maxfuel = pV->GetMaxFuelMass();
	if (maxfuel > 0.0) fuel = pV->GetFuelMass() / maxfuel;
	SetTextColor (hDC, RGB(0,255,0));
	TextOut (hDC, x0, H/4, "FUEL", 4);
	DrawBarGauge (hDC, x0, H/4 + ch, x1, H/4 + 2*ch, fuel, levelcol[GaugeLevelColour (fuel)]);

	double main = pV->GetThrusterGroupLevel (THGROUP_MAIN);
	TextOut (hDC, x0, H/2, "MAIN", 4);
	DrawBarGauge (hDC, x0, H/2 + ch, x1, H/2 + 2*ch, main, RGB(0,192,255));

	SelectDefaultPen (hDC, 0);
	MoveToEx (hDC, 0, (H*7)/8, NULL);
	LineTo (hDC, W, (H*7)/8);
	sprintf (cbuf, "Mass %0.1f kg", pV->GetMass());
	CentreText (hDC, W/2, (H*7)/8 + ch/2, cbuf);
}

// MFD message parser
OAPI_MSGTYPE GaugeMFD::MsgProc (UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam)
{
	switch (msg) {
	case OAPI_MSG_MFD_OPENED:
		// Our new MFD mode has been selected, so we create the MFD and
		// return a pointer to it.
		return (OAPI_MSGTYPE)(new GaugeMFD (LOWORD(wparam), HIWORD(wparam), (VESSEL*)lparam));
	}
	return 0;
}
