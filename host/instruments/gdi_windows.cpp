// The device context of an MFD's redraw on Windows: gdi32's own, on an
// enhanced metafile.
//
// Rationale: a plug-in built for the simulator calls gdi32 itself, so the
// device context it is handed must be a real one. A metafile's is: gdi32 keeps
// every call made on it as a record (the object made and selected, the colour
// and alignment set, the text and the shape drawn, each with its parameters),
// and when the redraw ends the host plays the records onto the GdiDevice, which
// puts them in the drawing record exactly as the kit's GDI does on Linux. A
// bitmap (a memory device context with a DIB section) would keep only pixels:
// `mfd show` could not list the texts, nor `mfd png` draw them the same on both
// platforms. What the metafile answers by measuring (GetTextExtentPoint32) is
// gdi32's, from its own fonts; what it draws is recorded as given.
#include "gdi_device.h"
#include "abi/plugin_abi.h"

#include <map>
#include <memory>
#include <string>

namespace simhost {
namespace {

struct MetafileDc {
    explicit MetafileDc(void* f) : frame(f) {}
    void* frame;
};

std::map<HDC, std::unique_ptr<MetafileDc>>& Dcs() {
    static auto* dcs = new std::map<HDC, std::unique_ptr<MetafileDc>>;
    return *dcs;
}

// What a metafile's object-table entry was made as.
struct Object {
    int kind;   // 0 pen, 1 brush, 2 font
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
};

struct Playback {
    explicit Playback(void* frame) : device(frame) {}
    GdiDevice device;
    std::map<DWORD, Object> objects;
};

std::string Narrow(const WCHAR* text, std::size_t length) {
    std::string out;
    for (std::size_t i = 0; i < length && text[i] != 0; ++i)
        out += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return out;
}

void Select(Playback& p, DWORD index) {
    Object object{};
    if (index & ENHMETA_STOCK_OBJECT) {
        if (!StockGdiObject(static_cast<int>(index & ~ENHMETA_STOCK_OBJECT), &object.kind, &object.pen, &object.brush,
                            &object.font))
            return;
    } else {
        auto it = p.objects.find(index);
        if (it == p.objects.end()) return;
        object = it->second;
    }
    if (object.kind == 0) p.device.SelectPen(object.pen);
    if (object.kind == 1) p.device.SelectBrush(object.brush);
    if (object.kind == 2) p.device.SelectFont(object.font);
}

GdiFont FontOf(const LOGFONTW& f) {
    return MakeGdiFont(f.lfHeight, f.lfWidth, Narrow(f.lfFaceName, LF_FACESIZE).c_str(),
                       (f.lfPitchAndFamily & 3) == FIXED_PITCH);
}

template <typename Point>
std::vector<POINT> Points(const Point* points, DWORD count) {
    std::vector<POINT> out(count);
    for (DWORD i = 0; i < count; ++i) out[i] = POINT{points[i].x, points[i].y};
    return out;
}

void Text(Playback& p, const EMREXTTEXTOUTW* r, bool wide) {
    const EMRTEXT& t = r->emrtext;
    const auto* base = reinterpret_cast<const BYTE*>(r);
    std::string text;
    if (wide) {
        text = Narrow(reinterpret_cast<const WCHAR*>(base + t.offString), t.nChars);
    } else {
        text.assign(reinterpret_cast<const char*>(base + t.offString), t.nChars);
    }
    p.device.Text(t.ptlReference.x, t.ptlReference.y, text.c_str(), static_cast<int>(text.size()));
}

int CALLBACK PlayRecord(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM context) {
    Playback& p = *reinterpret_cast<Playback*>(context);
    switch (record->iType) {
    case EMR_CREATEPEN: {
        const auto* r = reinterpret_cast<const EMRCREATEPEN*>(record);
        p.objects[r->ihPen] = Object{0, {static_cast<int>(r->lopn.lopnStyle), r->lopn.lopnWidth.x, r->lopn.lopnColor}, {}, {}};
        break;
    }
    case EMR_EXTCREATEPEN: {
        const auto* r = reinterpret_cast<const EMREXTCREATEPEN*>(record);
        p.objects[r->ihPen] = Object{0, {static_cast<int>(r->elp.elpPenStyle & PS_STYLE_MASK),
                                         static_cast<int>(r->elp.elpWidth), r->elp.elpColor}, {}, {}};
        break;
    }
    case EMR_CREATEBRUSHINDIRECT: {
        const auto* r = reinterpret_cast<const EMRCREATEBRUSHINDIRECT*>(record);
        p.objects[r->ihBrush] = Object{1, {}, {static_cast<int>(r->lb.lbStyle), r->lb.lbColor}, {}};
        break;
    }
    case EMR_EXTCREATEFONTINDIRECTW: {
        const auto* r = reinterpret_cast<const EMREXTCREATEFONTINDIRECTW*>(record);
        p.objects[r->ihFont] = Object{2, {}, {}, FontOf(r->elfw.elfLogFont)};
        break;
    }
    case EMR_SELECTOBJECT: Select(p, reinterpret_cast<const EMRSELECTOBJECT*>(record)->ihObject); break;
    case EMR_DELETEOBJECT: p.objects.erase(reinterpret_cast<const EMRDELETEOBJECT*>(record)->ihObject); break;
    case EMR_SETTEXTCOLOR: p.device.SetTextColour(reinterpret_cast<const EMRSETTEXTCOLOR*>(record)->crColor); break;
    case EMR_SETBKCOLOR: p.device.SetBackgroundColour(reinterpret_cast<const EMRSETBKCOLOR*>(record)->crColor); break;
    case EMR_SETBKMODE:
        p.device.SetBackgroundMode(static_cast<int>(reinterpret_cast<const EMRSETBKMODE*>(record)->iMode));
        break;
    case EMR_SETTEXTALIGN: p.device.SetTextAlign(reinterpret_cast<const EMRSETTEXTALIGN*>(record)->iMode); break;
    case EMR_SETVIEWPORTORGEX: {
        const POINTL& at = reinterpret_cast<const EMRSETVIEWPORTORGEX*>(record)->ptlOrigin;
        p.device.SetOrigin(at.x, at.y, nullptr);
        break;
    }
    case EMR_MOVETOEX: {
        const POINTL& at = reinterpret_cast<const EMRMOVETOEX*>(record)->ptl;
        p.device.MoveTo(at.x, at.y, nullptr);
        break;
    }
    case EMR_LINETO: {
        const POINTL& at = reinterpret_cast<const EMRLINETO*>(record)->ptl;
        p.device.LineTo(at.x, at.y);
        break;
    }
    case EMR_RECTANGLE: {
        // Its box holds its last column and row (the call's right and bottom
        // less one), as a metafile keeps a rectangle's and an ellipse's.
        const RECTL& box = reinterpret_cast<const EMRRECTANGLE*>(record)->rclBox;
        p.device.Rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
        break;
    }
    case EMR_ELLIPSE: {
        const RECTL& box = reinterpret_cast<const EMRELLIPSE*>(record)->rclBox;
        p.device.Ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
        break;
    }
    case EMR_POLYGON16: {
        const auto* r = reinterpret_cast<const EMRPOLYGON16*>(record);
        const auto points = Points(r->apts, r->cpts);
        p.device.Polygon(points.data(), static_cast<int>(points.size()));
        break;
    }
    case EMR_POLYGON: {
        const auto* r = reinterpret_cast<const EMRPOLYGON*>(record);
        const auto points = Points(r->aptl, r->cptl);
        p.device.Polygon(points.data(), static_cast<int>(points.size()));
        break;
    }
    case EMR_POLYLINE16: {
        const auto* r = reinterpret_cast<const EMRPOLYLINE16*>(record);
        const auto points = Points(r->apts, r->cpts);
        p.device.Polyline(points.data(), static_cast<int>(points.size()));
        break;
    }
    case EMR_POLYLINE: {
        const auto* r = reinterpret_cast<const EMRPOLYLINE*>(record);
        const auto points = Points(r->aptl, r->cptl);
        p.device.Polyline(points.data(), static_cast<int>(points.size()));
        break;
    }
    case EMR_POLYLINETO16: {
        const auto* r = reinterpret_cast<const EMRPOLYLINETO16*>(record);
        const auto points = Points(r->apts, r->cpts);
        p.device.PolylineTo(points.data(), static_cast<int>(points.size()));
        break;
    }
    case EMR_POLYPOLYLINE16:
    case EMR_POLYPOLYGON16: {
        const auto* r = reinterpret_cast<const EMRPOLYPOLYLINE16*>(record);
        const auto* points = reinterpret_cast<const POINTS*>(r->aPolyCounts + r->nPolys);
        for (DWORD i = 0; i < r->nPolys; points += r->aPolyCounts[i++]) {
            const auto figure = Points(points, r->aPolyCounts[i]);
            if (record->iType == EMR_POLYPOLYGON16) {
                p.device.Polygon(figure.data(), static_cast<int>(figure.size()));
            } else {
                p.device.Polyline(figure.data(), static_cast<int>(figure.size()));
            }
        }
        break;
    }
    case EMR_SETPIXELV: {
        const auto* r = reinterpret_cast<const EMRSETPIXELV*>(record);
        p.device.Pixel(r->ptlPixel.x, r->ptlPixel.y, r->crColor);
        break;
    }
    case EMR_BITBLT: {
        // A fill with the brush (FillRect, PatBlt): no source.
        const auto* r = reinterpret_cast<const EMRBITBLT*>(record);
        if (r->cbBmiSrc == 0 && r->dwRop == PATCOPY)
            p.device.Fill(r->xDest, r->yDest, r->xDest + r->cxDest, r->yDest + r->cyDest, p.device.Brush());
        break;
    }
    case EMR_EXTTEXTOUTW: Text(p, reinterpret_cast<const EMREXTTEXTOUTW*>(record), true); break;
    case EMR_EXTTEXTOUTA: Text(p, reinterpret_cast<const EMREXTTEXTOUTW*>(record), false); break;
    default: break;
    }
    return 1;
}

}  // namespace

HDC OpenGdiDevice(void* frame) {
    HDC hdc = CreateEnhMetaFileW(nullptr, nullptr, nullptr, nullptr);
    if (hdc == nullptr) return nullptr;
    Dcs()[hdc] = std::make_unique<MetafileDc>(frame);
    return hdc;
}

void CloseGdiDevice(HDC hdc) {
    auto it = Dcs().find(hdc);
    if (it == Dcs().end()) return;
    Playback playback(it->second->frame);
    Dcs().erase(it);
    HENHMETAFILE metafile = CloseEnhMetaFile(hdc);
    if (metafile == nullptr) return;
    EnumEnhMetaFile(nullptr, metafile, PlayRecord, &playback, nullptr);
    DeleteEnhMetaFile(metafile);
}

}  // namespace simhost
