// Drawing tools and the record of a redraw, on the host's side of the ABI seam.
//
// Every tool the plug-in side made is known here, by address, until it goes:
// a module's own (fonts, pens, brushes, Sketchpads on surfaces) until the module
// releases it, the host's own (an MFD's default fonts and pens) until their MFD
// goes. A module's are counted, so a module that leaks one shows in LiveFonts,
// LivePens and LiveBrushes; releasing one twice, or one the host never made or
// one of the host's own, is refused rather than freed again. Nothing is
// rendered: a redraw only records its texts and shapes (the recording Sketchpad
// of abi/sketchpad.cpp hands each one here), which tests read and the runner
// renders.
#include "char_cell.h"
#include "abi/plugin_abi.h"
#include "host_records.h"

#include <climits>
#include <map>

namespace simhost {
namespace {

struct Tool {
    int kind;
    bool module;   // made for a module, which releases it
};

std::map<const void*, Tool>& Tools() {
    static auto* tools = new std::map<const void*, Tool>;
    return *tools;
}

int LiveOfKind(int kind) {
    int n = 0;
    for (const auto& entry : Tools()) n += entry.second.module && entry.second.kind == kind;
    return n;
}

long Clamped(long long v) { return static_cast<long>(v < LONG_MIN ? LONG_MIN : v > LONG_MAX ? LONG_MAX : v); }

}  // namespace

CharCell DefaultCharCell(unsigned displayWidth, unsigned displayHeight) {
    unsigned height = displayHeight / 20;
    if (height == 0) height = 1;
    unsigned width = height * 3 / 5;
    if (width == 0) width = 1;
    (void)displayWidth;   // the default font scales with the height only
    return {width, height};
}

int LiveFonts() { return LiveOfKind(kSimhostFont); }
int LivePens() { return LiveOfKind(kSimhostPen); }
int LiveBrushes() { return LiveOfKind(kSimhostBrush); }

}  // namespace simhost

using namespace simhost;

extern "C" void SimhostToolMade(int kind, const void* tool, bool module) { Tools()[tool] = Tool{kind, module}; }

extern "C" bool SimhostToolReleased(int kind, const void* tool) {
    auto it = Tools().find(tool);
    if (it == Tools().end() || it->second.kind != kind || !it->second.module) return false;
    Tools().erase(it);
    return true;
}

extern "C" void SimhostToolGone(const void* tool) { Tools().erase(tool); }

extern "C" bool SimhostToolKnown(int kind, const void* tool) {
    auto it = Tools().find(tool);
    return it != Tools().end() && it->second.kind == kind;
}

extern "C" void SimhostRecordText(void* frame, const SimhostText* t) {
    auto* f = static_cast<MfdFrame*>(frame);
    f->texts.push_back({t->x, t->y, t->colour, t->fontFace, t->fontHeight, t->proportional,
                        static_cast<oapi::Sketchpad::TAlign_horizontal>(t->alignH),
                        static_cast<oapi::Sketchpad::TAlign_vertical>(t->alignV),
                        std::string(t->text, static_cast<std::size_t>(t->length))});
}

extern "C" void SimhostRecordShape(void* frame, const SimhostShape* s) {
    static const DrawnShape::Kind kinds[] = {DrawnShape::kLine,    DrawnShape::kRectangle, DrawnShape::kEllipse,
                                             DrawnShape::kPolygon, DrawnShape::kPolyline,  DrawnShape::kPixel};
    if (s->kind < 0 || s->kind >= static_cast<int>(sizeof kinds / sizeof kinds[0])) return;
    auto* f = static_cast<MfdFrame*>(frame);
    DrawnShape shape;
    shape.kind = kinds[s->kind];
    shape.points.reserve(static_cast<std::size_t>(s->count));
    for (int i = 0; i < s->count; ++i)
        shape.points.push_back({Clamped(static_cast<long long>(s->points[i].x) + s->dx),
                                Clamped(static_cast<long long>(s->points[i].y) + s->dy)});
    if (s->pen) shape.pen = DrawnPen{s->penColour, s->penWidth, s->penStyle};
    if (s->brush) shape.brush = s->brushColour;
    shape.pixelColour = s->pixelColour;
    shape.textsBefore = f->texts.size();
    f->shapes.push_back(std::move(shape));
}
