// The device context an MFD that is not an MFD2 draws on, as its state and
// its drawing: what the GDI calls it makes leave in the record of the redraw.
//
// One device for one redraw. It holds what a GDI device context holds (the
// selected pen, brush and font, as what they draw with, not as handles; the
// text colour and alignment, the background mode, the current position and
// the viewport origin) and hands each text and shape to the frame with that
// state, as the recording Sketchpad does, so that `mfd show` and `mfd png` read
// both alike. On Linux the kit's GDI calls (gdi_posix.cpp) drive it directly;
// on Windows the MFD draws with gdi32 on a metafile, whose records drive it
// when the redraw ends (gdi_windows.cpp). Pens, brushes and fonts are copied
// when selected, so deleting one afterwards changes nothing drawn.
#ifndef VARX_HOST_GDI_DEVICE_H
#define VARX_HOST_GDI_DEVICE_H

#include "Orbitersdk.h"

#include <string>
#include <vector>

namespace simhost {

// A GDI pen style (PS_*), a brush style (BS_*), a text alignment (TA_*), a
// background mode: the numbers Windows gives them.
enum : int { kPsSolid = 0, kPsDash = 1, kPsDot = 2, kPsDashDot = 3, kPsDashDotDot = 4, kPsNull = 5 };
enum : int { kBsSolid = 0, kBsNull = 1 };
enum : unsigned { kTaUpdateCp = 1, kTaRight = 2, kTaCenter = 6, kTaBottom = 8, kTaBaseline = 24 };
enum : int { kBkTransparent = 1, kBkOpaque = 2 };

struct GdiPen {
    int style;   // PS_*
    int width;
    DWORD colour;
};
struct GdiBrush {
    int style;   // BS_*
    DWORD colour;
};
struct GdiFont {
    std::string face;
    int height;   // of the cell, in pixels
    int width;    // a character's advance
    bool proportional;
};

// A font's cell from what CreateFont was given: a height of 0 is the default
// 16 pixels, a negative one the character height (the cell's too, here); a
// width of 0 is three fifths of the height, as the default MFD font's.
GdiFont MakeGdiFont(int height, int width, const char* face, bool fixedPitch);

// A stock object (GetStockObject's index): its kind (0 pen, 1 brush, 2 font)
// and what it draws with; false for an index of none.
bool StockGdiObject(int index, int* kind, GdiPen* pen, GdiBrush* brush, GdiFont* font);

class GdiDevice {
public:
    // Starts as a new device context: a black pen, a white brush, the system
    // font, black text, left-top alignment, opaque background, origin (0, 0).
    explicit GdiDevice(void* frame);

    void SelectPen(const GdiPen& pen) { pen_ = pen; }
    void SelectBrush(const GdiBrush& brush) { brush_ = brush; }
    void SelectFont(const GdiFont& font) { font_ = font; }
    const GdiFont& Font() const { return font_; }
    const GdiBrush& Brush() const { return brush_; }
    DWORD SetTextColour(DWORD colour);
    DWORD SetBackgroundColour(DWORD colour);
    unsigned SetTextAlign(unsigned align);
    int SetBackgroundMode(int mode);
    // The viewport origin, where logical (0, 0) lies on the display.
    void SetOrigin(int x, int y, POINT* old);

    void MoveTo(int x, int y, POINT* old);
    void LineTo(int x, int y);
    void Text(int x, int y, const char* text, int length);
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    void Polygon(const POINT* points, int count);
    void Polyline(const POINT* points, int count);
    // Polyline from the current position, which moves to its last point.
    void PolylineTo(const POINT* points, int count);
    void Pixel(int x, int y, DWORD colour);
    // The rectangle filled with the brush, without the pen.
    void Fill(int left, int top, int right, int bottom, const GdiBrush& brush);

private:
    void Shape(int kind, const std::vector<POINT>& points, bool outline, bool filled, DWORD pixelColour = 0);

    void* frame_;
    GdiPen pen_;
    GdiBrush brush_;
    GdiFont font_;
    DWORD textColour_ = 0, backgroundColour_ = 0xFFFFFF;
    unsigned align_ = 0;
    int backgroundMode_ = kBkOpaque;
    int originX_ = 0, originY_ = 0;
    int penX_ = 0, penY_ = 0;
};

// A device context for a redraw whose drawing goes to `frame`, as a new one
// starts (gdi_posix.cpp, gdi_windows.cpp); closing it puts in the frame what was
// drawn and not there yet, and ends it.
HDC OpenGdiDevice(void* frame);
void CloseGdiDevice(HDC hdc);

}  // namespace simhost

#endif
