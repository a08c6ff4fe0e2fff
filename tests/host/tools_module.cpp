// A plug-in whose MFD ("Tools") draws with tools of every lifetime, so that a
// test can hold the host's recording Sketchpad to what each one must draw with:
// a pen released twice, the host's own pen released, a pen released after it
// was selected, MFD2's default tools, quick pens and brushes, NULL, the origin.
// Compiled in the simulator's ABI on Windows, like every plug-in's SDK side.
#include "Orbitersdk.h"

namespace {

int g_mode = 0;

struct ToolsMfd : MFD2 {
    ToolsMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}

    bool Update(oapi::Sketchpad* skp) override {
        // (Nothing is made between the release and SetPen, which might be given
        // the released pen's address.)
        oapi::Pen* own = GetDefaultPen(0);
        oapi::Pen* gone = oapiCreatePen(1, 1, 0x00FF00);
        oapiReleasePen(gone);
        oapiReleasePen(gone);                 // refused: released already
        oapiReleasePen(own);                  // refused: the host's own
        skp->SetPen(gone);                    // a released pen is none
        skp->Line(0, 0, 1, 1);

        oapi::Pen* kept = oapiCreatePen(1, 3, 0x0000FF);
        oapi::Brush* fill = oapiCreateBrush(0x00FFFF);
        const bool previousIsGone = skp->SetPen(kept) == gone;
        skp->SetBrush(fill);
        oapiReleasePen(kept);                 // read when it was selected: still drawn
        oapiReleaseBrush(fill);
        skp->Rectangle(previousIsGone ? 10 : -1, 10, 20, 20);

        skp->SetPen(GetDefaultPen(2, 1, 2));  // dim white, dashed
        skp->SetPen(own);                     // still the host's, after its refused release
        skp->Line(0, 0, 0, 1);
        skp->SetPen(GetDefaultPen(2, 1, 2));
        skp->MoveTo(5, 5);
        skp->LineTo(6, 6);
        skp->QuickPen(0x123456, 2.0f);
        skp->QuickBrush(0x654321);
        skp->Ellipse(30, 30, 40, 44);
        skp->SetPen(nullptr);
        skp->SetBrush(nullptr);
        const oapi::IVECTOR2 points[5] = {{{1, 2}}, {{3, 4}}, {{5, 6}}, {{7, 8}}, {{9, 10}}};
        skp->Polygon(points, 3);
        skp->QuickPen(0xABCDEF, 1.0f, 0);     // style 0: no pen
        const int counts[2] = {2, 3};
        skp->PolyPolyline(points, counts, 2);
        skp->SetOrigin(100, 200);
        int x = 0, y = 0;
        skp->GetOrigin(&x, &y);
        skp->Pixel(x - 99, y - 199, 0x0000FE);   // (1, 1): at (101, 201)
        skp->Text(1, 2, "o", 1);
        return true;
    }
};

OAPI_MSGTYPE MsgProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* mfd = new ToolsMfd(static_cast<DWORD>(wparam & 0xFFFF), static_cast<DWORD>((wparam >> 16) & 0xFFFF),
                            reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<intptr_t>(mfd));
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char name[] = "Tools";
    MFDMODESPEC mode{name, OAPI_KEY_T, MsgProc};
    g_mode = oapiRegisterMFDMode(mode);
}

DLLCLBK void ExitModule(HINSTANCE) { oapiUnregisterMFDMode(g_mode); }
