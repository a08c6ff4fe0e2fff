// The kit's GDI on Linux (posix/windows.h), onto the device of an MFD's redraw.
//
// A device context handed out for a redraw is a GdiDevice with the handles
// selected into it; a pen, brush or font is a record of what it was made with.
// Every handle is known here from its making to its deletion: a call on a
// device context or an object that is not (one deleted, or of nobody's making)
// fails as Windows' would, and draws nothing. Stock objects are never deleted.
#include "gdi_device.h"
#include "abi/plugin_abi.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>

namespace simhost {
namespace {

// Stock casts the int that StockGdiObject writes straight to this type, and the Windows playback
// reads that int as 0 pen, 1 brush, 2 font, so the order must stay.
enum ObjectKind { kPen, kBrush, kFont };

// The record behind an HPEN, HBRUSH or HFONT. Only the member that kind names carries a value; the
// other two stay value-initialised.
struct KitObject {
    ObjectKind kind;
    GdiPen pen;
    GdiBrush brush;
    GdiFont font;
    // Makes DeleteObject report success and leave the record alone.
    bool stock;
};

// The three handles are kept beside the device because SelectObject must give back the handle it
// replaces. One is null once its object has been deleted while selected.
struct KitDc {
    explicit KitDc(void* frame) : device(frame) {}
    GdiDevice device;
    HGDIOBJ pen = nullptr, brush = nullptr, font = nullptr;
};

struct KitGdi {
    // The live handles, stock ones included. An object leaves the set only in DeleteObject.
    std::set<const KitObject*> objects;
    // Owns the contexts; the key is the address of the KitDc it maps to.
    std::map<HDC, std::unique_ptr<KitDc>> dcs;
    std::map<int, KitObject*> stock;
};

// Made on first use and never destroyed, so handles stay usable even while other statics are torn
// down at exit.
KitGdi& Gdi() {
    static auto* gdi = new KitGdi;
    return *gdi;
}

// The pointer is only compared with the set, not followed, so a stale or foreign handle can be
// tested. Null is not in the set either and yields null.
KitObject* ObjectOf(HGDIOBJ handle) {
    auto* object = static_cast<KitObject*>(handle);
    return Gdi().objects.count(object) != 0 ? object : nullptr;
}

KitDc* DcOf(HDC hdc) {
    auto it = Gdi().dcs.find(hdc);
    return it != Gdi().dcs.end() ? it->second.get() : nullptr;
}

// The handle is the new record's address, and the record lives until DeleteObject frees it.
HGDIOBJ Made(KitObject object) {
    auto* made = new KitObject(std::move(object));
    Gdi().objects.insert(made);
    return made;
}

// Made at the first request and kept, so an index gives the same handle every time. An index
// StockGdiObject refuses gives null and is not remembered.
KitObject* Stock(int index) {
    auto& stock = Gdi().stock;
    auto it = stock.find(index);
    if (it != stock.end()) return it->second;
    int kind = 0;
    // kPen only fills the place until the real kind is known.
    KitObject object{kPen, {}, {}, {}, true};
    if (!StockGdiObject(index, &kind, &object.pen, &object.brush, &object.font)) return nullptr;
    object.kind = static_cast<ObjectKind>(kind);
    auto* made = static_cast<KitObject*>(Made(object));
    stock[index] = made;
    return made;
}

GdiDevice* GdiDeviceOf(HDC hdc) {
    KitDc* dc = DcOf(hdc);
    return dc != nullptr ? &dc->device : nullptr;
}

}  // namespace

HDC OpenGdiDevice(void* frame) {
    auto dc = std::make_unique<KitDc>(frame);
    // These set the handles alone and send nothing to the device; they let the first SelectObject
    // of each kind return a stock handle to restore later.
    dc->pen = Stock(BLACK_PEN);
    dc->brush = Stock(WHITE_BRUSH);
    dc->font = Stock(SYSTEM_FONT);
    // Taken before the move below, which leaves dc empty.
    HDC hdc = dc.get();
    Gdi().dcs[hdc] = std::move(dc);
    return hdc;
}

// Everything was recorded as it was drawn.
void CloseGdiDevice(HDC hdc) { Gdi().dcs.erase(hdc); }

}  // namespace simhost

using namespace simhost;

// ---- The kit's GDI -------------------------------------------------------------------

HGDIOBJ GetStockObject(int object) { return Stock(object); }

// The object's kind decides which slot is replaced, and the handle returned is of that same kind.
// Null means a failed call or a slot emptied by DeleteObject; selecting that null again fails and
// leaves the current object in place.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    KitDc* dc = DcOf(hdc);
    KitObject* object = ObjectOf(handle);
    if (dc == nullptr || object == nullptr) return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->kind) {
    case kPen:
        previous = dc->pen;
        dc->pen = handle;
        dc->device.SelectPen(object->pen);
        break;
    case kBrush:
        previous = dc->brush;
        dc->brush = handle;
        dc->device.SelectBrush(object->brush);
        break;
    case kFont:
        previous = dc->font;
        dc->font = handle;
        dc->device.SelectFont(object->font);
        break;
    }
    return previous;
}

BOOL DeleteObject(HGDIOBJ handle) {
    KitObject* object = ObjectOf(handle);
    if (object == nullptr) return FALSE;
    if (object->stock) return TRUE;
    // What a device context still holds it by draws on as it was.
    for (auto& entry : Gdi().dcs) {
        // Without this, a later SelectObject would return the freed handle as the previous one.
        KitDc& dc = *entry.second;
        if (dc.pen == handle) dc.pen = nullptr;
        if (dc.brush == handle) dc.brush = nullptr;
        if (dc.font == handle) dc.font = nullptr;
    }
    Gdi().objects.erase(object);
    delete object;
    return TRUE;
}

// A width of 0 or less becomes 1, and the colour keeps its low 24 bits: 0x0100FF00 is stored as
// 0x00FF00.
HPEN CreatePen(int style, int width, COLORREF colour) {
    return Made(KitObject{kPen, {style, width > 0 ? width : 1, colour & 0xFFFFFF}, {}, {}, false});
}

HBRUSH CreateSolidBrush(COLORREF colour) {
    return Made(KitObject{kBrush, {}, {kBsSolid, colour & 0xFFFFFF}, {}, false});
}

// Only height, width, face and pitch are kept; the unnamed parameters, such as the angles and
// weight, have no effect. The low two bits of pitchAndFamily are the pitch, so the mask drops the
// family.
HFONT CreateFontA(int height, int width, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                  DWORD pitchAndFamily, LPCSTR face) {
    return Made(KitObject{kFont, {}, {}, MakeGdiFont(height, width, face, (pitchAndFamily & 3) == FIXED_PITCH),
                          false});
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (font == nullptr) return nullptr;
    // One char longer than the field, so a name filling all of LF_FACESIZE still ends in a zero.
    char face[LF_FACESIZE + 1] = {};
    std::copy(font->lfFaceName, font->lfFaceName + LF_FACESIZE, face);
    return CreateFontA(font->lfHeight, font->lfWidth, 0, 0, font->lfWeight, 0, 0, 0, 0, 0, 0, 0,
                       font->lfPitchAndFamily, face);
}

COLORREF SetTextColor(HDC hdc, COLORREF colour) {
    GdiDevice* d = GdiDeviceOf(hdc);
    return d != nullptr ? d->SetTextColour(colour) : CLR_INVALID;
}

COLORREF GetTextColor(HDC hdc) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return CLR_INVALID;
    // The colour is read by setting another, since the setter returns the former one; the next
    // call puts it back.
    const DWORD colour = d->SetTextColour(0);
    d->SetTextColour(colour);
    return colour;
}

COLORREF SetBkColor(HDC hdc, COLORREF colour) {
    GdiDevice* d = GdiDeviceOf(hdc);
    return d != nullptr ? d->SetBackgroundColour(colour) : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    GdiDevice* d = GdiDeviceOf(hdc);
    return d != nullptr ? d->SetBackgroundMode(mode) : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    GdiDevice* d = GdiDeviceOf(hdc);
    // Failure can't be 0, because TA_LEFT | TA_TOP is 0 and a valid former alignment.
    return d != nullptr ? d->SetTextAlign(align) : GDI_ERROR;
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || (length > 0 && text == nullptr)) return FALSE;
    d->Text(x, y, text, length);
    return TRUE;
}

// The text itself is not read: the size is length times the font's width, by one font height. Five
// characters of a font 8 wide and 12 high give 40 by 12.
BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR, int length, LPSIZE size) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || size == nullptr || length < 0) return FALSE;
    size->cx = length * d->Font().width;
    size->cy = d->Font().height;
    return TRUE;
}

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return FALSE;
    d->MoveTo(x, y, old);
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return FALSE;
    d->LineTo(x, y);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return FALSE;
    d->Rectangle(left, top, right, bottom);
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return FALSE;
    d->Ellipse(left, top, right, bottom);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || points == nullptr || count < 2) return FALSE;
    d->Polygon(points, count);
    return TRUE;
}

// A single point is refused, which is why SimhostGraphPlot draws a one-value plot with LineTo.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || points == nullptr || count < 2) return FALSE;
    d->Polyline(points, count);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
    GdiDevice* d = GdiDeviceOf(hdc);
    // One point is enough here, as the line starts from the current position.
    if (d == nullptr || points == nullptr || count < 1) return FALSE;
    d->PolylineTo(points, static_cast<int>(count));
    return TRUE;
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD lines) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || points == nullptr || counts == nullptr) return FALSE;
    // The step moves points past the line just drawn, then advances i. With counts 3 and 2, the
    // lines take points 0 to 2 and 3 to 4.
    for (DWORD i = 0; i < lines; points += counts[i++]) d->Polyline(points, static_cast<int>(counts[i]));
    return TRUE;
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr || points == nullptr || counts == nullptr) return FALSE;
    // The counts are signed here: the first one of 0 or less ends the drawing, and the call still
    // returns TRUE.
    for (int i = 0; i < polygons && counts[i] > 0; points += counts[i++]) d->Polygon(points, counts[i]);
    return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return CLR_INVALID;
    d->Pixel(x, y, colour);
    return colour & 0xFFFFFF;
}

// Paints with the brush passed in, leaving the one selected into the context as it was.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    GdiDevice* d = GdiDeviceOf(hdc);
    KitObject* object = ObjectOf(brush);
    if (d == nullptr || rect == nullptr || object == nullptr || object->kind != kBrush) return 0;
    d->Fill(rect->left, rect->top, rect->right, rect->bottom, object->brush);
    return 1;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    GdiDevice* d = GdiDeviceOf(hdc);
    if (d == nullptr) return FALSE;
    // The drawing calls above pass their coordinates on unshifted, so the origin is the device's
    // to apply.
    d->SetOrigin(x, y, old);
    return TRUE;
}
