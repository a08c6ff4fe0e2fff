// The stand-in host for a host program (hostapp.h): reading what the modules
// drew and recorded. An MFD's redraw on the recording Sketchpad, the parts and
// events a vessel's module recorded, the debug line, the drawing tools still
// held, the host's reads of object records and the module running now.
#ifndef VARX_HOST_HOST_RECORDS_H
#define VARX_HOST_HOST_RECORDS_H

#include "Orbitersdk.h"
#include "host_cockpit.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace simhost {

// The current contents of the debug line (oapiDebugString).
OAPIFUNC std::string DebugString();

// What VESSEL::RecordEvent was given, in call order.
struct RecordedEvent {
    OBJHANDLE vessel;
    std::string type, event;
};
OAPIFUNC std::vector<RecordedEvent> RecordedEvents();

// How many times a module has had the host read an object's record through its
// handle (oapiGetObjectType, oapiGetVesselInterface), the faulting reads of stale
// handles included: what a module's questions about objects cost the host.
OAPIFUNC unsigned long long ObjectQueries();

// What a vessel's module made or set that the stand-in accepts without effect
// (meshes, exhausts, animations, airfoils, docks, camera, ...), in the order made:
// its kind ("mesh", "exhaust", "animation", ...), what it was made with, and its
// latest setting (an animation's state, a dock's parameters; empty while none).
struct RecordedItem {
    std::string kind;
    std::string made;
    std::string setting;
};
OAPIFUNC std::vector<RecordedItem> RecordedItems(OBJHANDLE hVessel);

// ---- What an MFD drew -------------------------------------------------------------------
// How often the MFD open at `at` has had its button labels read again
// (oapiRefreshMFDButtons) since it opened.
OAPIFUNC unsigned MfdButtonRefreshes(MfdAt at);

// One text a redraw drew, with the Sketchpad's state at that moment.
struct DrawnText {
    int x, y;
    DWORD colour;              // 0x00BBGGRR
    std::string fontFace;
    int fontHeight;
    bool proportional;
    oapi::Sketchpad::TAlign_horizontal alignH;
    oapi::Sketchpad::TAlign_vertical alignV;
    std::string text;
};

// One shape a redraw drew, on the display (the Sketchpad's origin added), with
// the pen and brush in force. A line, rectangle and ellipse have two points
// (the ends; the corners of the box), a pixel one, polygons and polylines as
// many as they were given.
struct DrawnPen {
    DWORD colour;   // 0x00BBGGRR
    int width;      // pixels
    int style;      // 1 solid, 2 dashed
};
struct DrawnShape {
    enum Kind { kLine, kRectangle, kEllipse, kPolygon, kPolyline, kPixel };
    Kind kind;
    struct Point {
        long x, y;
    };
    std::vector<Point> points;
    std::optional<DrawnPen> pen;     // none: no pen, or one of style 0
    std::optional<DWORD> brush;      // the fill; none: no brush
    DWORD pixelColour = 0;           // a pixel's
    std::size_t textsBefore = 0;     // the texts drawn before it (its place in draw order)
};

struct MfdFrame {
    bool drawn = false;        // an MFD was open and its Update answered true
    unsigned width = 0, height = 0;
    unsigned charWidth = 0, charHeight = 0;   // the default MFD font's cell
    std::vector<DrawnText> texts;             // in drawing order
    std::vector<DrawnShape> shapes;           // in drawing order, among the texts by textsBefore
};
// Redraws the MFD at `at` on a recording Sketchpad.
OAPIFUNC MfdFrame RedrawMfd(MfdAt at);

// Fonts, pens and brushes that modules made (oapiCreateFont, oapiCreatePen,
// oapiCreateBrush) and have not released yet.
OAPIFUNC int LiveFonts();
OAPIFUNC int LivePens();
OAPIFUNC int LiveBrushes();

// The module whose code the host is running now (its InitModule or ExitModule, a
// notification, its MFD), by its path as ModuleError names it; empty when none
// is. Safe to read from a signal handler: a fixed buffer, always terminated.
OAPIFUNC const char* RunningModule();
// Keeps a copy of RunningModule in `buffer` (size bytes, always terminated) from
// now on, as it changes: a buffer shared with another process tells it which
// module was running when this one ended, however it ended. Null: no copy.
OAPIFUNC void MirrorRunningModule(char* buffer, std::size_t size);

}  // namespace simhost

#endif
