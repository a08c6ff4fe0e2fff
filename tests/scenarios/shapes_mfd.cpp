// A plug-in with two MFD modes of its own, beside the monitor's: "Shapes" draws
// every kind of shape with pens and brushes of its own and the MFD's default
// ones, and its keys make the SDK's MFD calls, each answer drawn on its page;
// "Spare", registered the older way (MFDMODESPEC), is what Shapes switches to.
//
// Keys of Shapes (buffered): K is counted (and button 0 is K); S sends K and
// then J (which nobody takes) to its own position through oapiSendMFDKey; P
// presses button 0 through oapiProcessMFDButton; R asks for its labels to be
// read again; B broadcasts a ping to every Shapes MFD; M asks which mode is
// open here; T turns the MFD at the other of left and right off and on; D
// disables Spare for the focus vessel; O opens Spare here, in its own place.
#include "Orbitersdk.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kPing = 77;   // the broadcast's message
int g_shapesMode = 0, g_spareMode = 0;

class ShapesMfd : public MFD2 {
public:
    ShapesMfd(DWORD w, DWORD h, VESSEL* vessel, UINT position)
        : MFD2(w, h, vessel), position_(static_cast<int>(position)),
          red_(oapiCreatePen(1, 2, 0x0000FF)), dashed_(oapiCreatePen(2, 1, 0xFFFFFF)), none_(oapiCreatePen(0, 1, 0xFF0000)),
          blue_(oapiCreateBrush(0xFF0000)), grey_(oapiCreateBrush(0x808080)) {}
    ~ShapesMfd() override {
        oapiReleasePen(red_);
        oapiReleasePen(dashed_);
        oapiReleasePen(none_);
        oapiReleaseBrush(blue_);
        oapiReleaseBrush(grey_);
    }

    bool Update(oapi::Sketchpad* skp) override {
        Title(skp, "Shapes");
        skp->Pixel(2, 2, 0x00FFFF);
        // A line with no pen selected yet, then with the red one.
        skp->Line(0, 20, 10, 20);
        skp->SetPen(red_);
        skp->Line(10, 40, 100, 40);
        skp->MoveTo(10, 50);
        skp->LineTo(60, 90);
        skp->LineTo(100, 50);
        skp->SetBrush(blue_);
        skp->Rectangle(120, 40, 180, 90);
        skp->SetPen(nullptr);
        skp->Ellipse(200, 40, 260, 90);
        skp->SetBrush(nullptr);
        skp->SetPen(GetDefaultPen(1));
        const oapi::IVECTOR2 triangle[3] = {{{20, 150}}, {{60, 110}}, {{100, 150}}};
        skp->Polygon(triangle, 3);
        skp->SetPen(dashed_);
        const oapi::IVECTOR2 zigzag[4] = {{{120, 150}}, {{150, 110}}, {{180, 150}}, {{210, 110}}};
        skp->Polyline(zigzag, 4);
        skp->SetPen(none_);
        skp->SetBrush(grey_);
        skp->Rectangle(220, 110, 260, 150);

        // Shifted by the origin: the rectangle and the text land 160 lower.
        skp->SetOrigin(0, 160);
        skp->SetPen(GetDefaultPen(0, 1));
        skp->Rectangle(10, 10, 40, 30);
        skp->SetTextColor(GetDefaultColour(2));
        char line[96];
        std::snprintf(line, sizeof line, "keys %d sent %d %d pressed %d", keys_, sent_[0], sent_[1], pressed_);
        skp->Text(50, 10, line, static_cast<int>(std::strlen(line)));
        std::snprintf(line, sizeof line, "broadcast %d pings %d mode %s", broadcast_, pings_,
                      mode_ == g_shapesMode ? "Shapes" : mode_ == MFD_NONE ? "none" : "other");
        skp->SetFont(GetDefaultFont(1));
        skp->Text(50, 30, line, static_cast<int>(std::strlen(line)));
        // The default font's cell (back to it with NULL), as the Sketchpad answers it.
        skp->SetFont(nullptr);
        const DWORD cell = skp->GetCharSize();
        std::snprintf(line, sizeof line, "cell %lux%lu width %lu", static_cast<unsigned long>(cell >> 16),
                      static_cast<unsigned long>(cell & 0xFFFF), static_cast<unsigned long>(skp->GetTextWidth("abcd")));
        skp->Text(50, 50, line, static_cast<int>(std::strlen(line)));
        return true;
    }

    bool ConsumeKeyBuffered(DWORD key) override {
        switch (key) {
        case OAPI_KEY_K: ++keys_; return true;
        case OAPI_KEY_S:
            sent_[0] = oapiSendMFDKey(position_, OAPI_KEY_K);
            sent_[1] = oapiSendMFDKey(position_, OAPI_KEY_J);
            return true;
        case OAPI_KEY_P: pressed_ = oapiProcessMFDButton(position_, 0, PANEL_MOUSE_LBDOWN) ? 1 : 0; return true;
        case OAPI_KEY_R: oapiRefreshMFDButtons(position_); return true;
        case OAPI_KEY_B: broadcast_ = oapiBroadcastMFDMessage(g_shapesMode, kPing, nullptr); return true;
        case OAPI_KEY_M: mode_ = oapiGetMFDMode(position_); return true;
        case OAPI_KEY_T:
            oapiToggleMFD_on(position_ == MFD_LEFT ? MFD_RIGHT : MFD_LEFT);
            oapiToggleMFD_on(position_ == MFD_LEFT ? MFD_RIGHT : MFD_LEFT);
            return true;
        case OAPI_KEY_D: oapiDisableMFDMode(g_spareMode); return true;
        case OAPI_KEY_O:
            // This MFD is gone once the call returns: nothing of it may be touched after.
            oapiOpenMFD(g_spareMode, position_);
            return true;
        default: return false;
        }
    }
    bool ConsumeButton(int bt, int event) override {
        if (bt != 0 || !(event & PANEL_MOUSE_LBDOWN)) return false;
        return ConsumeKeyBuffered(OAPI_KEY_K);
    }
    char* ButtonLabel(int bt) override {
        static char key[] = "KEY";
        return bt == 0 ? key : nullptr;
    }

    void Ping() { ++pings_; }

private:
    int position_;
    oapi::Pen* red_;
    oapi::Pen* dashed_;
    oapi::Pen* none_;
    oapi::Brush* blue_;
    oapi::Brush* grey_;
    int keys_ = 0, sent_[2] = {-1, -1}, pressed_ = -1, broadcast_ = -1, pings_ = 0, mode_ = -2;
};

ShapesMfd* g_open[12] = {};

OAPI_MSGTYPE ShapesProc(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case OAPI_MSG_MFD_OPENED: {
        auto* shapes = new ShapesMfd(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<VESSEL*>(lparam), mfd);
        if (mfd < 12) g_open[mfd] = shapes;
        return static_cast<OAPI_MSGTYPE>(reinterpret_cast<INT_PTR>(static_cast<MFD*>(shapes)));
    }
    case OAPI_MSG_MFD_CLOSED:
        if (mfd < 12) g_open[mfd] = nullptr;
        return 0;
    case kPing:
        if (mfd < 12 && g_open[mfd] != nullptr) g_open[mfd]->Ping();
        return 0;
    default: return 0;
    }
}

class SpareMfd : public MFD2 {
public:
    SpareMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD2(w, h, vessel) {}
    bool Update(oapi::Sketchpad* skp) override {
        Title(skp, "Spare");
        char line[48];
        std::snprintf(line, sizeof line, "%lu by %lu", static_cast<unsigned long>(GetWidth()),
                      static_cast<unsigned long>(GetHeight()));
        skp->Text(0, 20, line, static_cast<int>(std::strlen(line)));
        return true;
    }
};

OAPI_MSGTYPE SpareProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* spare = new SpareMfd(LOWORD(wparam), HIWORD(wparam), reinterpret_cast<VESSEL*>(lparam));
    return static_cast<OAPI_MSGTYPE>(reinterpret_cast<INT_PTR>(spare));
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char shapes[] = "Shapes", spare[] = "Spare";
    MFDMODESPECEX shapesSpec{shapes, OAPI_KEY_H, nullptr, ShapesProc};
    g_shapesMode = oapiRegisterMFDMode(shapesSpec);
    MFDMODESPEC spareSpec{spare, OAPI_KEY_U, SpareProc};
    g_spareMode = oapiRegisterMFDMode(spareSpec);
}

DLLCLBK void ExitModule(HINSTANCE) {
    oapiUnregisterMFDMode(g_shapesMode);
    oapiUnregisterMFDMode(g_spareMode);
}
