// A plug-in of two older MFD modes, written as the simulator's own add-ons are
// (windows.h first, the GDI, sprintf): "Gauges", an MFD drawn with the GDI
// through Update(HDC) (texts with alignment and colours, pens, brushes, stock
// objects, the MFD's default pens and fonts, lines, shapes; K counts on its
// page), and "Graphs", a GraphMFD of two graphs, one of plots against their
// abscissae and one of a ring of values.
#include <windows.h>
#include "Orbitersdk.h"

#include <stdio.h>
#include <string.h>

namespace {

// InitModule stores the mode identifiers here so that ExitModule can hand the same ones back when
// it unregisters the modes.
int g_gaugesMode = 0, g_graphsMode = 0;

// Update redraws the whole page on every call; the key count is the only state carried from one
// drawing to the next.
class GaugesMfd : public MFD {
public:
    GaugesMfd(DWORD w, DWORD h, VESSEL* vessel) : MFD(w, h, vessel) {}

    void Update(HDC hDC) override {
        Title(hDC, "Gauges");
        char cbuf[64];
        sprintf(cbuf, "keys %d", keys_);
        SetTextColor(hDC, RGB(255, 255, 0));
        // TA_RIGHT makes x the text's right end, so W - cw leaves a margin of one character
        // however many digits the count has.
        SetTextAlign(hDC, TA_RIGHT);
        TextOut(hDC, W - cw, ch * 2, cbuf, (int)strlen(cbuf));
        SetTextAlign(hDC, TA_CENTER | TA_BASELINE);
        SetBkMode(hDC, OPAQUE);
        TextOut(hDC, W / 2, ch * 4, "CENTRED", 7);
        // Opaque mode would fill the background behind the later texts and the gaps of the dashed
        // pen, so it lasts for one text only.
        SetBkMode(hDC, TRANSPARENT);
        SetTextAlign(hDC, TA_LEFT | TA_TOP);

        HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
        // The first SelectObject of each kind returns what the context held on entry; these
        // handles are kept for the restore at the end.
        HPEN oldPen = (HPEN)SelectObject(hDC, red);
        MoveToEx(hDC, 10, 100, NULL);
        LineTo(hDC, 100, 100);
        LineTo(hDC, 100, 140);
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        HBRUSH oldBrush = (HBRUSH)SelectObject(hDC, blue);
        Rectangle(hDC, 120, 100, 180, 140);
        // With no pen and the blue brush still selected, the ellipse is a fill without an outline;
        // the triangle below is the reverse, an outline without a fill.
        SelectObject(hDC, GetStockObject(NULL_PEN));
        Ellipse(hDC, 200, 100, 260, 140);
        SelectObject(hDC, GetStockObject(NULL_BRUSH));
        SelectDefaultPen(hDC, 1);
        POINT triangle[3] = {{20, 190}, {60, 150}, {100, 190}};
        Polygon(hDC, triangle, 3);
        // GDI pens draw dashes only at a width of one, so this pen cannot take the red one's width
        // of 2.
        HPEN dashed = CreatePen(PS_DASH, 1, RGB(255, 255, 255));
        SelectObject(hDC, dashed);
        POINT zigzag[4] = {{120, 190}, {150, 150}, {180, 190}, {210, 150}};
        Polyline(hDC, zigzag, 4);
        SelectObject(hDC, GetStockObject(WHITE_PEN));
        SelectObject(hDC, GetStockObject(GRAY_BRUSH));
        Rectangle(hDC, 220, 150, 260, 190);
        SetPixel(hDC, 2, 2, RGB(0, 255, 255));

        // A negative height asks for the height of the characters themselves, 12, instead of the
        // whole text cell.
        HFONT arial = CreateFont(-12, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Arial");
        HFONT oldFont = (HFONT)SelectObject(hDC, arial);
        SetTextColor(hDC, RGB(255, 255, 255));
        TextOut(hDC, 10, 210, "Arial, bold", 11);
        SelectDefaultFont(hDC, 1);
        SetTextColor(hDC, RGB(0, 255, 0));
        TextOut(hDC, 10, 240, "the small font", 14);

        // The context gets its own objects back before the deletions, since a GDI object must not
        // be deleted while it is selected. Stock objects need no deletion.
        SelectObject(hDC, oldPen);
        SelectObject(hDC, oldBrush);
        SelectObject(hDC, oldFont);
        DeleteObject(red);
        DeleteObject(blue);
        DeleteObject(dashed);
        DeleteObject(arial);
    }

    // Returning false leaves any other key unconsumed. The new count shows when Update next draws.
    bool ConsumeKeyBuffered(DWORD key) override {
        if (key != OAPI_KEY_K) return false;
        ++keys_;
        return true;
    }

private:
    int keys_ = 0;
};

// Exact values, so that every platform plots the same pixels.
constexpr int kSamples = 11;
// The plots are given pointers to these arrays, which therefore live at namespace scope and
// outlast each MFD. Every GraphsMfd refills them with the same values; at i = 10 they are 100, 100
// and 0.
float g_time[kSamples], g_altitude[kSamples], g_speed[kSamples];
constexpr int kRing = 8;
float g_ring[kRing] = {0.5f, 1.0f, 0.5f, 0.0f, -0.5f, -1.0f, -0.5f, 0.0f};
// The ring is read from this index and wraps round: elements 2 to 7, then 0 and 1, so the curve
// begins at 0.5 and ends at 1.0.
int g_ringStart = 2;

class GraphsMfd : public GraphMFD {
public:
    GraphsMfd(DWORD w, DWORD h, VESSEL* vessel) : GraphMFD(w, h, vessel) {
        for (int i = 0; i < kSamples; ++i) {
            g_time[i] = 10.0f * i;
            g_altitude[i] = (float)(i * i);
            g_speed[i] = 50.0f - 5.0f * i;
        }
        // Update names the graphs by the numbers 0 and 1, so the order of the two AddGraph calls
        // matters.
        int g = AddGraph();
        AddPlot(g, g_time, g_altitude, kSamples, 0);
        AddPlot(g, g_time, g_speed, kSamples, 1);
        char time[] = "Time (s)", altitude[] = "Alt (km)";
        SetAxisTitle(g, 0, time);
        SetAxisTitle(g, 1, altitude);
        SetAutoRange(g, 0);
        SetAutoRange(g, 1);
        g = AddGraph();
        // Without abscissae the samples are placed by their position, 0 to 7 for eight values,
        // which is the range set on axis 0.
        AddPlot(g, NULL, g_ring, kRing, 3, &g_ringStart);
        SetRange(g, 0, 0.0f, (float)(kRing - 1));
        SetRange(g, 1, -1.0f, 1.0f);
        float lo, hi;
        FindRange(g_speed, kSamples, lo, hi);
        sprintf(range_, "speed %g to %g", lo, hi);
    }

    void Update(HDC hDC) override {
        Title(hDC, "Graphs");
        TextOut(hDC, cw, ch, range_, (int)strlen(range_));
        // Both graphs use H / 2 + ch as their common border, so they stack without overlapping;
        // the first starts at ch * 2 to clear the title and the range text.
        Plot(hDC, 0, ch * 2, H / 2 + ch, "Climb");
        Plot(hDC, 1, H / 2 + ch, H, "Ring");
    }

private:
    char range_[48];
};

OAPI_MSGTYPE GaugesProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    // The size arrives packed in wparam, width in the low word and height in the high one. The
    // pointer is converted to MFD* before it becomes an integer, because the host takes the result
    // as an MFD.
    MFD* mfd = new GaugesMfd(LOWORD(wparam), HIWORD(wparam), (VESSEL*)lparam);
    return (OAPI_MSGTYPE)(INT_PTR)mfd;
}

OAPI_MSGTYPE GraphsProc(UINT msg, UINT, WPARAM wparam, LPARAM lparam) {
    if (msg != OAPI_MSG_MFD_OPENED) return 0;
    MFD* mfd = new GraphsMfd(LOWORD(wparam), HIWORD(wparam), (VESSEL*)lparam);
    return (OAPI_MSGTYPE)(INT_PTR)mfd;
}

}  // namespace

DLLCLBK void InitModule(HINSTANCE) {
    static char gauges[] = "Gauges", graphs[] = "Graphs";
    MFDMODESPECEX gaugesSpec = {gauges, OAPI_KEY_G, NULL, GaugesProc};
    g_gaugesMode = oapiRegisterMFDMode(gaugesSpec);
    MFDMODESPECEX graphsSpec = {graphs, OAPI_KEY_R, NULL, GraphsProc};
    g_graphsMode = oapiRegisterMFDMode(graphsSpec);
}

DLLCLBK void ExitModule(HINSTANCE) {
    oapiUnregisterMFDMode(g_gaugesMode);
    oapiUnregisterMFDMode(g_graphsMode);
}
