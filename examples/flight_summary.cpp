// FlightSummary: a plug-in written as the simulator's add-ons are written, so that
// it builds unchanged for the simulator and for the stand-in host.
//
// Its MFD mode, "Flight Summary" (selected with U), shows a vessel's flight: time,
// mass, propellant and the first tank with a gauge, the main engine's level,
// speed, altitude and heading on a scale. It shows the MFD's own vessel; the NXT
// button (or N) steps through the vessels, OWN (or O) goes back to its own.
//
// After every time step the plug-in shares the focus vessel's summary in the core
// under the module name "FlightSummary", on that vessel: MET, Propellant, Mass,
// Speed, Altitude, FlowRate (doubles, SI units) and Velocity (the global velocity
// vector). Every figure is read through the SDK, as the MFD reads it.
//
// The core is bound for the simulation, at its start, and released at its end:
// InitModule and ExitModule run inside the library's entry point, where Windows
// forbids loading or freeing a library.
#define STRICT
#define ORBITER_MODULE
#include <windows.h>
#include "orbitersdk.h"
#include "varx_client.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

namespace {

const char kModuleName[] = "FlightSummary";

// ---- What both the MFD and the shared summary show ------------------------------------

struct Summary {
    char name[64];
    double met, mjd;            // s; days
    double mass;                // kg, the vessel with its propellant
    double propellant;          // kg, over all tanks
    double propellantMax;       // kg, over all tanks
    double flowRate;            // kg/s, over all tanks
    double tank, tankMax;       // kg, the first tank
    double mainLevel;           // 0 to 1
    VECTOR3 pos, vel;           // global frame
    double speed;               // m/s
    double altitude;            // m
    double heading;             // the velocity's direction in the x-z plane, 0 to 2 pi
};

void Summarise(VESSEL* v, Summary& s) {
    const OBJHANDLE h = v->GetHandle();
    oapiGetObjectName(h, s.name, sizeof(s.name));
    s.met = oapiGetSimTime();
    s.mjd = oapiGetSimMJD();
    s.mass = oapiGetMass(h);
    s.propellant = v->GetTotalPropellantMass();
    s.propellantMax = 0;
    s.flowRate = 0;
    for (DWORD i = 0; i < v->GetPropellantCount(); i++) {
        PROPELLANT_HANDLE ph = v->GetPropellantHandleByIndex(i);
        s.propellantMax += v->GetPropellantMaxMass(ph);
        s.flowRate += v->GetPropellantFlowrate(ph);
    }
    s.tank = v->GetFuelMass();
    s.tankMax = v->GetMaxFuelMass();
    s.mainLevel = v->GetThrusterGroupLevel(THGROUP_MAIN);
    oapiGetGlobalPos(h, &s.pos);
    oapiGetGlobalVel(h, &s.vel);
    s.speed = sqrt(s.vel.x * s.vel.x + s.vel.y * s.vel.y + s.vel.z * s.vel.z);
    s.altitude = v->GetAltitude();
    s.heading = atan2(s.vel.x, s.vel.z);
    if (s.heading < 0) s.heading += 2 * PI;
}

// ---- The MFD --------------------------------------------------------------------------

class FlightSummaryMFD : public MFD2 {
public:
    FlightSummaryMFD(DWORD w, DWORD h, VESSEL* vessel);
    ~FlightSummaryMFD();
    using MFD2::Update;
    bool Update(oapi::Sketchpad* skp);
    char* ButtonLabel(int bt);
    int ButtonMenu(const MFDBUTTONMENU** menu) const;
    bool ConsumeButton(int bt, int event);
    bool ConsumeKeyBuffered(DWORD key);

    static OAPI_MSGTYPE MsgProc(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);

private:
    VESSEL* Shown() const;
    void Row(oapi::Sketchpad* skp, int row, const char* label, const char* value) const;
    void Gauge(oapi::Sketchpad* skp, int row, double fraction) const;
    void HeadingScale(oapi::Sketchpad* skp, int row, double heading) const;

    int shown;        // the index of the vessel shown, or -1 for the MFD's own vessel
    int rowHeight;    // pixels
    oapi::Font* font;
    oapi::Pen* framePen;
    oapi::Pen* markPen;
    oapi::Brush* gaugeBrush;
};

FlightSummaryMFD::FlightSummaryMFD(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel), shown(-1) {
    rowHeight = h / 16;
    font = oapiCreateFont(rowHeight, false, "Courier New");
    framePen = oapiCreatePen(1, 1, RGB(0, 160, 0));
    markPen = oapiCreatePen(1, 2, RGB(255, 255, 0));
    gaugeBrush = oapiCreateBrush(RGB(0, 96, 0));
}

FlightSummaryMFD::~FlightSummaryMFD() {
    oapiReleaseFont(font);
    oapiReleasePen(framePen);
    oapiReleasePen(markPen);
    oapiReleaseBrush(gaugeBrush);
}

VESSEL* FlightSummaryMFD::Shown() const {
    if (shown < 0) return pV;
    // By index, every time: a vessel deleted since leaves no stale handle here.
    const DWORD count = oapiGetVesselCount();
    if (count == 0) return NULL;
    return oapiGetVesselInterface(oapiGetVesselByIndex(shown % count));
}

void FlightSummaryMFD::Row(oapi::Sketchpad* skp, int row, const char* label, const char* value) const {
    const int y = (row + 2) * rowHeight;
    skp->SetTextColor(RGB(0, 255, 0));
    skp->SetTextAlign(oapi::Sketchpad::LEFT);
    skp->Text(cw, y, label, (int)strlen(label));
    skp->SetTextColor(RGB(255, 255, 255));
    skp->SetTextAlign(oapi::Sketchpad::RIGHT);
    skp->Text(W - cw, y, value, (int)strlen(value));
}

// A bar over the page's width, filled to fraction, with marks at the quarters.
void FlightSummaryMFD::Gauge(oapi::Sketchpad* skp, int row, double fraction) const {
    const int x0 = cw, x1 = W - cw;
    const int y0 = (row + 2) * rowHeight + rowHeight / 4, y1 = y0 + rowHeight / 2;
    if (fraction < 0) fraction = 0;
    if (fraction > 1) fraction = 1;
    skp->SetPen(NULL);
    skp->SetBrush(gaugeBrush);
    if (fraction > 0) skp->Rectangle(x0, y0, x0 + (int)(fraction * (x1 - x0)), y1);
    skp->SetPen(framePen);
    skp->SetBrush(NULL);
    skp->Rectangle(x0, y0, x1, y1);
    for (int q = 1; q < 4; q++) {
        const int x = x0 + q * (x1 - x0) / 4;
        skp->Line(x, y1, x, y1 + rowHeight / 4);
    }
}

// 0 to 360 degrees across the page, ticks every 30, the heading marked.
void FlightSummaryMFD::HeadingScale(oapi::Sketchpad* skp, int row, double heading) const {
    const int x0 = cw, x1 = W - cw;
    const int y = (row + 2) * rowHeight + rowHeight / 2;
    skp->SetPen(framePen);
    skp->MoveTo(x0, y);
    skp->LineTo(x1, y);
    for (int deg = 0; deg <= 360; deg += 30) {
        const int x = x0 + (int)(deg * RAD / (2 * PI) * (x1 - x0));
        skp->Line(x, y - rowHeight / 4, x, y);
    }
    const int x = x0 + (int)(heading / (2 * PI) * (x1 - x0));
    skp->SetPen(markPen);
    skp->Line(x, y - rowHeight / 2, x, y + rowHeight / 2);
}

bool FlightSummaryMFD::Update(oapi::Sketchpad* skp) {
    skp->SetTextAlign(oapi::Sketchpad::LEFT);   // the title is drawn in the alignment set
    Title(skp, "Flight Summary");
    skp->SetPen(GetDefaultPen(0));
    skp->Line(0, rowHeight * 3 / 2, W, rowHeight * 3 / 2);
    oapi::Font* before = skp->SetFont(font);

    VESSEL* v = Shown();
    if (v == NULL) {
        Row(skp, 0, "Vessel", "none");
        skp->SetFont(before);
        return true;
    }
    Summary s;
    Summarise(v, s);
    char text[64];
    Row(skp, 0, "Vessel", s.name);
    sprintf(text, "%.1f s", s.met);
    Row(skp, 1, "MET", text);
    sprintf(text, "%.4f", s.mjd);
    Row(skp, 2, "MJD", text);
    sprintf(text, "%.1f kg", s.mass);
    Row(skp, 3, "Mass", text);
    sprintf(text, "%.1f/%.0f kg", s.propellant, s.propellantMax);
    Row(skp, 4, "Propellant", text);
    sprintf(text, "%.2f kg/s", s.flowRate);
    Row(skp, 5, "Flow", text);
    sprintf(text, "%.1f kg", s.tank);
    Row(skp, 6, "Tank 1", text);
    Gauge(skp, 7, s.tankMax > 0 ? s.tank / s.tankMax : 0);
    sprintf(text, "%.0f %%", s.mainLevel * 100);
    Row(skp, 8, "Main engine", text);
    Gauge(skp, 9, s.mainLevel);
    sprintf(text, "%.1f m/s", s.speed);
    Row(skp, 10, "Speed", text);
    sprintf(text, "%.0f m", s.altitude);
    Row(skp, 11, "Altitude", text);
    sprintf(text, "%.1f", s.heading * DEG);
    Row(skp, 12, "Heading", text);
    HeadingScale(skp, 13, s.heading);
    skp->SetFont(before);
    return true;
}

char* FlightSummaryMFD::ButtonLabel(int bt) {
    static char* label[2] = {"NXT", "OWN"};
    return bt >= 0 && bt < 2 ? label[bt] : NULL;
}

int FlightSummaryMFD::ButtonMenu(const MFDBUTTONMENU** menu) const {
    static const MFDBUTTONMENU mnu[2] = {
        {"Next vessel", NULL, 'N'},
        {"Own vessel", NULL, 'O'},
    };
    if (menu) *menu = mnu;
    return 2;
}

bool FlightSummaryMFD::ConsumeButton(int bt, int event) {
    if (!(event & PANEL_MOUSE_LBDOWN)) return false;
    static const DWORD key[2] = {OAPI_KEY_N, OAPI_KEY_O};
    return bt >= 0 && bt < 2 && ConsumeKeyBuffered(key[bt]);
}

bool FlightSummaryMFD::ConsumeKeyBuffered(DWORD key) {
    switch (key) {
    case OAPI_KEY_N: {
        const int count = (int)oapiGetVesselCount();
        shown = count > 0 ? (shown + 1) % count : -1;
        return true;
    }
    case OAPI_KEY_O:
        shown = -1;
        return true;
    }
    return false;
}

OAPI_MSGTYPE FlightSummaryMFD::MsgProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case OAPI_MSG_MFD_OPENED:
        return (OAPI_MSGTYPE)(INT_PTR) new FlightSummaryMFD(LOWORD(wparam), HIWORD(wparam), (VESSEL*)lparam);
    }
    return 0;
}

// ---- The module: the summary shared in the core ---------------------------------------

class FlightSummaryModule : public oapi::Module {
public:
    FlightSummaryModule(HINSTANCE hDLL) : oapi::Module(hDLL) {}

    void clbkSimulationStart(RenderMode) {
        if (!core.Loaded() && !core.Bind(VNX_CORE_PATH)) core.Release();   // no core: share nothing
        char line[128];
        sprintf(line, "   >>> FlightSummary: %s, %d vessel(s)", core.Loaded() ? "sharing" : "no core",
                (int)oapiGetVesselCount());
        oapiWriteLog(line);
    }
    void clbkSimulationEnd() { core.Release(); }

    void clbkFocusChanged(OBJHANDLE newFocus, OBJHANDLE) {
        if (newFocus == NULL) return;
        char name[64], line[128];
        oapiGetObjectName(newFocus, name, sizeof(name));
        sprintf(line, "   >>> FlightSummary: following %s", name);
        oapiWriteLog(line);
    }

    void clbkPostStep(double, double, double) {
        if (oapiGetFocusObject() == NULL || !core.Loaded()) return;
        VESSEL* v = oapiGetFocusInterface();
        Summary s;
        Summarise(v, s);
        const OBJHANDLE h = v->GetHandle();
        core.VnxPut_double_v1(kModuleName, "MET", &s.met, h);
        core.VnxPut_double_v1(kModuleName, "Propellant", &s.propellant, h);
        core.VnxPut_double_v1(kModuleName, "Mass", &s.mass, h);
        core.VnxPut_double_v1(kModuleName, "Speed", &s.speed, h);
        core.VnxPut_double_v1(kModuleName, "Altitude", &s.altitude, h);
        core.VnxPut_double_v1(kModuleName, "FlowRate", &s.flowRate, h);
        core.VnxPut_VECTOR3_v1(kModuleName, "Velocity", &s.vel, h);
        sprintf(oapiDebugString(), "%s: %.1f kg propellant, %.1f m/s (step %.2f s)", s.name, s.propellant, s.speed,
                oapiGetSimStep());
    }

private:
    varx::Client core;
};

FlightSummaryModule* g_module = NULL;
int g_mode = 0;

}  // namespace

DLLCLBK void InitModule(HINSTANCE hDLL) {
    MFDMODESPECEX mode;
    mode.name = "Flight Summary";
    mode.key = OAPI_KEY_U;
    mode.context = NULL;
    mode.msgproc = FlightSummaryMFD::MsgProc;
    g_mode = oapiRegisterMFDMode(mode);
    g_module = new FlightSummaryModule(hDLL);
    oapiRegisterModule(g_module);
    oapiWriteLog("   >>> FlightSummary: MFD mode \"Flight Summary\" registered");
}

DLLCLBK void ExitModule(HINSTANCE) {
    oapiUnregisterMFDMode(g_mode);
    delete g_module;   // the host never deletes a module object
    g_module = NULL;
}
