// The device an MFD draws on with the GDI, onto the record of its redraw (gdi_device.h).
#include "gdi_device.h"
#include "abi/plugin_abi.h"

#include <climits>

namespace simhost {
namespace {

// A coordinate moved by the origin; one past an int's range stays at its end.
int Moved(int v, int origin) {
    // Adding in 64 bits first matters because overflow of a signed int is undefined; the clamp
    // needs the true sum.
    const long long moved = static_cast<long long>(v) + origin;
    return static_cast<int>(moved < INT_MIN ? INT_MIN : moved > INT_MAX ? INT_MAX : moved);
}

// The record's pen styles: none, solid, dashed.
int RecordedPenStyle(int style) {
    // Only the low four bits name the line style; Windows keeps a pen's type, caps and joins above
    // them. Shape takes a result of 0 as no outline, and styles not listed, such as 6, count as
    // solid.
    switch (style & 0xF) {
    case kPsNull: return 0;
    case kPsSolid: return 1;
    case kPsDash:
    case kPsDot:
    case kPsDashDot:
    case kPsDashDotDot: return 2;
    default: return 1;
    }
}

}  // namespace

// A height of -20 with width 0 gives a cell 20 high and 20 * 3 / 5 = 12 wide. At height 1 the
// division yields 0, so the width is raised to 1. A null face becomes an empty name, as
// std::string must not be built from null.
GdiFont MakeGdiFont(int height, int width, const char* face, bool fixedPitch) {
    int h = height < 0 ? -height : height;
    if (h == 0) h = 16;
    int w = width < 0 ? -width : width;
    if (w == 0) w = h * 3 / 5 > 0 ? h * 3 / 5 : 1;
    return GdiFont{face != nullptr ? face : "", h, w, !fixedPitch};
}

// Writes *kind and the one output that matches it, leaving the other two untouched; on false
// nothing is written. Callers must therefore look at kind before using a tool.
bool StockGdiObject(int index, int* kind, GdiPen* pen, GdiBrush* brush, GdiFont* font) {
    // GetStockObject's indices, as Windows numbers them.
    static const DWORD kBrushes[5] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    if (index >= 0 && index <= 4) {
        *kind = 1;
        *brush = GdiBrush{kBsSolid, kBrushes[index]};
        return true;
    }
    switch (index) {
    case 5: *kind = 1; *brush = GdiBrush{kBsNull, 0}; return true;                   // NULL_BRUSH
    case 6: *kind = 0; *pen = GdiPen{kPsSolid, 1, 0xFFFFFF}; return true;            // WHITE_PEN
    case 7: *kind = 0; *pen = GdiPen{kPsSolid, 1, 0x000000}; return true;            // BLACK_PEN
    case 8: *kind = 0; *pen = GdiPen{kPsNull, 1, 0}; return true;                    // NULL_PEN
    case 10: case 11: case 16:                                                        // the fixed fonts
        *kind = 2; *font = MakeGdiFont(16, 8, "Fixedsys", true); return true;
    case 12: case 13: case 14:                                                        // the system fonts
        *kind = 2; *font = MakeGdiFont(16, 8, "System", false); return true;
    case 17: *kind = 2; *font = MakeGdiFont(11, 6, "MS Shell Dlg", false); return true;   // DEFAULT_GUI_FONT
    default: return false;
    }
}

// The font equals stock fonts 12 to 14. The frame is kept as a bare pointer, so it must outlive
// the drawing.
GdiDevice::GdiDevice(void* frame)
    : frame_(frame), pen_{kPsSolid, 1, 0x000000}, brush_{kBsSolid, 0xFFFFFF}, font_{"System", 16, 8, true} {}

DWORD GdiDevice::SetTextColour(DWORD colour) {
    const DWORD old = textColour_;
    textColour_ = colour & 0xFFFFFF;
    return old;
}

DWORD GdiDevice::SetBackgroundColour(DWORD colour) {
    const DWORD old = backgroundColour_;
    backgroundColour_ = colour & 0xFFFFFF;
    return old;
}

unsigned GdiDevice::SetTextAlign(unsigned align) {
    const unsigned old = align_;
    align_ = align;
    return old;
}

int GdiDevice::SetBackgroundMode(int mode) {
    const int old = backgroundMode_;
    // An unknown mode changes nothing, yet the current one is still returned.
    if (mode == kBkTransparent || mode == kBkOpaque) backgroundMode_ = mode;
    return old;
}

void GdiDevice::SetOrigin(int x, int y, POINT* old) {
    // The old origin is saved before it is overwritten. A new origin affects later drawing alone,
    // since each text and shape is recorded with the origin of its moment.
    if (old != nullptr) *old = POINT{originX_, originY_};
    originX_ = x;
    originY_ = y;
}

void GdiDevice::MoveTo(int x, int y, POINT* old) {
    if (old != nullptr) *old = POINT{penX_, penY_};
    penX_ = x;
    penY_ = y;
}

void GdiDevice::LineTo(int x, int y) {
    // The line starts at the current position, which then moves to its end even if the selected
    // pen draws nothing.
    Shape(kSimhostLine, {POINT{penX_, penY_}, POINT{x, y}}, true, false);
    penX_ = x;
    penY_ = y;
}

void GdiDevice::Text(int x, int y, const char* text, int length) {
    if (text == nullptr || length <= 0) return;
    // In this mode the caller's x and y are ignored. Five characters of an 8-pixel font advance 40
    // pixels: rightwards for left-aligned text, leftwards for right-aligned, and not at all for
    // centred.
    if (align_ & kTaUpdateCp) {
        x = penX_;
        y = penY_;
        // The current position moves past the text, as it is aligned.
        const int width = length * font_.width;
        const unsigned h = align_ & kTaCenter;
        if (h == 0) penX_ = x + width;
        if (h == kTaRight) penX_ = x - width;
    }
    const unsigned h = align_ & kTaCenter;
    const unsigned v = align_ & kTaBaseline;
    const int alignH = h == kTaCenter ? oapi::Sketchpad::CENTER : h == kTaRight ? oapi::Sketchpad::RIGHT
                                                                               : oapi::Sketchpad::LEFT;
    const int alignV = v == kTaBaseline ? oapi::Sketchpad::BASELINE : v == kTaBottom ? oapi::Sketchpad::BOTTOM
                                                                                    : oapi::Sketchpad::TOP;
    // Text has the origin added here, while Shape passes it on for the recorder to add; doing both
    // would shift drawing twice. The recorder copies text by length, so it needs no terminator.
    SimhostText t{Moved(x, originX_), Moved(y, originY_), textColour_, font_.face.c_str(), font_.height,
                  font_.proportional, alignH, alignV, text, length};
    SimhostRecordText(frame_, &t);
}

void GdiDevice::Rectangle(int left, int top, int right, int bottom) {
    Shape(kSimhostRectangle, {POINT{left, top}, POINT{right, bottom}}, true, true);
}

void GdiDevice::Ellipse(int left, int top, int right, int bottom) {
    Shape(kSimhostEllipse, {POINT{left, top}, POINT{right, bottom}}, true, true);
}

void GdiDevice::Polygon(const POINT* points, int count) {
    if (points == nullptr || count < 2) return;
    Shape(kSimhostPolygon, std::vector<POINT>(points, points + count), true, true);
}

void GdiDevice::Polyline(const POINT* points, int count) {
    if (points == nullptr || count < 2) return;
    Shape(kSimhostPolyline, std::vector<POINT>(points, points + count), true, false);
}

void GdiDevice::PolylineTo(const POINT* points, int count) {
    if (points == nullptr || count < 1) return;
    // The current position becomes the first point, so a single given point is enough for a line.
    std::vector<POINT> all{POINT{penX_, penY_}};
    all.insert(all.end(), points, points + count);
    Shape(kSimhostPolyline, all, true, false);
    penX_ = points[count - 1].x;
    penY_ = points[count - 1].y;
}

void GdiDevice::Pixel(int x, int y, DWORD colour) {
    Shape(kSimhostPixel, {POINT{x, y}}, false, false, colour & 0xFFFFFF);
}

void GdiDevice::Fill(int left, int top, int right, int bottom, const GdiBrush& brush) {
    // Shape reads the selected brush, so the given one stands in for the call and the selected one
    // is put back afterwards.
    const GdiBrush kept = brush_;
    brush_ = brush;
    Shape(kSimhostRectangle, {POINT{left, top}, POINT{right, bottom}}, false, true);
    brush_ = kept;
}

// Every drawing method but Text ends here. The caller says whether the shape may have an outline
// or filling; a null pen or null brush then removes it, but the shape is recorded all the same.
void GdiDevice::Shape(int kind, const std::vector<POINT>& points, bool outline, bool filled, DWORD pixelColour) {
    std::vector<oapi::IVECTOR2> at(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        at[i].x = points[i].x;
        at[i].y = points[i].y;
    }
    const int style = RecordedPenStyle(pen_.style);
    const bool pen = outline && style != 0;
    const bool brush = filled && (brush_.style & 0xF) != kBsNull;
    // The record points into at, which must live until the call below returns; the recorder copies
    // the points. A pen width of 0 or less is recorded as 1.
    SimhostShape s{kind,           at.data(), static_cast<int>(at.size()), originX_, originY_, pen,
                   pen_.colour,    pen_.width > 0 ? pen_.width : 1, style, brush, brush_.colour,
                   pixelColour};
    SimhostRecordShape(frame_, &s);
}

}  // namespace simhost
