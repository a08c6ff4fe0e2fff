// A plug-in whose one MFD mode, "Edges", draws texts and shapes at the edges of
// its display and far beyond them, at the ends of an int's range included, so
// that whatever shows them (--watch, mfd show, mfd png) is seen to keep to the
// display: it shows what lies on it, cut where it leaves it, and nothing else.
#include "Orbitersdk.h"

#include <climits>
#include <cstring>

namespace {

int g_mode = 0;

using Sketchpad = oapi::Sketchpad;

// What each text is, where, and how aligned; the visible ones say so.
const struct EdgeText {
    int x, y;
    Sketchpad::TAlign_horizontal h;
    Sketchpad::TAlign_vertical v;
    const char* text;
} kTexts[] = {
    {12, 30, Sketchpad::LEFT, Sketchpad::TOP, "VISIBLE"},
    {10, -40, Sketchpad::LEFT, Sketchpad::TOP, "ABOVE, HIDDEN"},
    {10, -5, Sketchpad::LEFT, Sketchpad::TOP, "TOP EDGE, SHOWN"},
    {10, 0, Sketchpad::LEFT, Sketchpad::BOTTOM, "BOTTOM AT 0, HIDDEN"},
    {-30, 60, Sketchpad::LEFT, Sketchpad::TOP, "LEFT EDGE, CUT"},
    {260, 90, Sketchpad::LEFT, Sketchpad::TOP, "RIGHT EDGE, CUT"},
    {0, 120, Sketchpad::RIGHT, Sketchpad::TOP, "RIGHT OF 0, HIDDEN"},
    {150, 150, Sketchpad::CENTER, Sketchpad::BASELINE, "CENTRED"},
    {10, 300, Sketchpad::LEFT, Sketchpad::BASELINE, "BASELINE AT THE BOTTOM, SHOWN"},
    {10, 310, Sketchpad::LEFT, Sketchpad::BASELINE, "BELOW, HIDDEN"},
    {INT_MAX - 1, 180, Sketchpad::LEFT, Sketchpad::TOP, "FAR RIGHT, HIDDEN"},
    {10, INT_MAX - 1, Sketchpad::LEFT, Sketchpad::TOP, "FAR DOWN, HIDDEN"},
    {INT_MIN, INT_MIN, Sketchpad::LEFT, Sketchpad::TOP, "INT_MIN, HIDDEN"},
    {INT_MIN, 210, Sketchpad::CENTER, Sketchpad::BOTTOM, "INT_MIN CENTRED, HIDDEN"},
    {INT_MAX, INT_MAX, Sketchpad::RIGHT, Sketchpad::TOP, "INT_MAX, HIDDEN"},
    {INT_MAX, 210, Sketchpad::RIGHT, Sketchpad::BASELINE, "INT_MAX RIGHT, HIDDEN"},
};

class EdgesMfd : public MFD2 {
public:
    EdgesMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}

    bool Update(Sketchpad* skp) override {
        for (const EdgeText& t : kTexts) {
            skp->SetTextAlign(t.h, t.v);
            skp->Text(t.x, t.y, t.text, static_cast<int>(std::strlen(t.text)));
        }
        skp->SetTextAlign(Sketchpad::LEFT, Sketchpad::TOP);
        // Longer than the display is wide: cut at its right edge.
        const char wide[] = "WIDE 0123456789012345678901234567890123456789012345678901234567890123456789";
        skp->Text(0, 240, wide, static_cast<int>(sizeof wide - 1));
        // Moved by the origin: onto the display, and past an int's end.
        skp->SetOrigin(-100, 0);
        skp->Text(110, 270, "MOVED", 5);
        skp->SetOrigin(INT_MAX, INT_MIN);
        skp->Text(INT_MAX, INT_MIN, "PAST THE ORIGIN, HIDDEN", 23);
        skp->SetOrigin(0, 0);
        // Shapes reaching far off the display.
        skp->SetPen(GetDefaultPen(0));
        skp->Line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        skp->Rectangle(-5, -5, INT_MAX, 10);
        skp->Ellipse(INT_MIN, 100, 50, INT_MAX);
        const oapi::IVECTOR2 points[3] = {{{INT_MIN, 0}}, {{150, INT_MAX}}, {{INT_MAX, INT_MIN}}};
        skp->Polygon(points, 3);
        skp->Pixel(INT_MAX, INT_MIN, 0xFFFFFF);
        return true;
    }
};

OAPI_MSGTYPE EdgesProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* mfd = new EdgesMfd(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<INT_PTR>(mfd));
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char name[] = "Edges";
    MFDMODESPECEX mode{name, OAPI_KEY_E, nullptr, EdgesProc};
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) { oapiUnregisterMFDMode(g_mode); }
