// ==============================================================
//          VectorTools: a plug-in's geometry of the focus vessel
// --------------------------------------------------------------
// Each time step, for the focus vessel: its distance from the
// reference point, its specific angular momentum r x v, the angle
// between its velocity and its nose (the vessel's +z turned into
// the global frame), and the velocity in the vessel's own frame.
// The figures go to the debug line and, once a second, to a track
// file (VectorTools.csv, beside the log). The peak speed so far and
// the nearest approach are kept.
// Everything here comes through the SDK's headers: the vector and
// matrix helpers, <math.h>, <stdio.h>, <vector>, <string>,
// <algorithm> and <fstream> that they bring in.
// ==============================================================

#define STRICT
#define ORBITER_MODULE

#include "orbitersdk.h"

class VectorTools: public oapi::Module {
public:
	VectorTools (HINSTANCE hDLL);
	~VectorTools ();
	void clbkSimulationStart (RenderMode mode);
	void clbkSimulationEnd ();
	void clbkPostStep (double simt, double simdt, double mjd);

private:
	struct Sample {
		double t, dist, speed;
	};
	std::vector<Sample> track;
	std::string trackname;
	std::ofstream trackfile;
	double peakspeed, nearest;
	double tnext;
};

VectorTools::VectorTools (HINSTANCE hDLL): oapi::Module (hDLL)
{
	peakspeed = 0.0;
	nearest = 1e30;
	tnext = 0.0;
	trackname = std::string("VectorTools") + ".csv";
}

VectorTools::~VectorTools ()
{
}

void VectorTools::clbkSimulationStart (RenderMode mode)
{
	track.clear ();
	trackfile.open (trackname.c_str());
	trackfile << "t,dist,speed" << std::endl;
}

void VectorTools::clbkSimulationEnd ()
{
	trackfile.close ();
}

void VectorTools::clbkPostStep (double simt, double simdt, double mjd)
{
	VESSEL *v = oapiGetFocusInterface ();
	if (!v) return;

	VECTOR3 r, vel, nose, vloc;
	MATRIX3 R;
	v->GetGlobalPos (r);
	v->GetGlobalVel (vel);
	v->GetRotationMatrix (R);

	nose = mul (R, _V(0,0,1));            // the vessel's +z in the global frame
	vloc = tmul (R, vel);                 // the velocity in the vessel's frame
	VECTOR3 h = crossp (r, vel);          // r x v
	double dist = length (r);
	double speed = length (vel);
	double angle = 0.0;
	if (speed > 0.0)
		angle = acos (std::min (1.0, std::max (-1.0, dotp (unit (vel), nose)))) * DEG;

	// a check on the operators: the midpoint and the way back
	VECTOR3 mid = (r + (r + vel*simdt)) * 0.5;
	VECTOR3 back = mid - vel*(0.5*simdt);
	double drift = length (back - r);

	peakspeed = std::max (peakspeed, speed);
	nearest = std::min (nearest, dist);

	sprintf (oapiDebugString(), "d %0.1f h %0.1f ang %0.2f vz %0.2f peak %0.2f sinang %0.4f drift %0.3f",
		dist, length (h), angle, vloc.z, peakspeed, sin (angle*RAD), drift);

	if (simt >= tnext) {
		Sample s = {simt, dist, speed};
		track.push_back (s);
		trackfile << s.t << ',' << s.dist << ',' << s.speed << std::endl;
		tnext = simt + 1.0;
	}
}

// ==============================================================

DLLCLBK void InitModule (HINSTANCE hDLL)
{
	oapiRegisterModule (new VectorTools (hDLL));
}

DLLCLBK void ExitModule (HINSTANCE hDLL)
{
}
