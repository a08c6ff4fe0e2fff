// The drawing side that plug-ins see, in the simulator's C++ ABI (plugin_abi.h):
// fonts, pens and brushes, the Sketchpad's slots, the recording Sketchpad the
// host draws MFDs on, and the instrument that keeps an MFD's default tools.
//
// The recording Sketchpad renders nothing. It hands every text and shape to the
// world's frame in draw order, with what is in force then: font, text colour and
// alignment for a text, pen and brush for a shape, and every coordinate moved by
// the origin onto the display. It starts as the simulator's does: the MFD's
// default font, the MFD green, left/top alignment, origin (0, 0), no pen and no
// brush (SetPen(NULL) and SetBrush(NULL) return to those). A tool is read only
// while the world knows it (SimhostToolKnown): one released, or of nobody's
// making, is no font (no face, height 0), no pen or no brush; and a pen or brush
// is read when it is selected, so releasing it afterwards changes nothing drawn.
// The slots nothing here records (matrices, meshes, surfaces, fills of the
// graphics clients) are accepted, do nothing and answer as an empty surface would.
#include "instrument_user.h"
#include "plugin_abi.h"

namespace {

constexpr DWORD kDefaultTextColour = 0x00FF00;   // the MFD green

// An int's ends, without the C library, which this side does without on
// Windows (an int is 32 bits on every target of the host).
constexpr long long kIntMax = 2147483647LL;
constexpr long long kIntMin = -kIntMax - 1;
static_assert(sizeof(int) == 4, "an int of 32 bits");

// A text's coordinate moved by the origin; one past an int's range stays at its end.
int Moved(int v, int origin) {
    const long long moved = static_cast<long long>(v) + origin;
    return static_cast<int>(moved < kIntMin ? kIntMin : moved > kIntMax ? kIntMax : moved);
}
constexpr int kFaceLength = 64;
const char kDefaultFace[] = "Courier New";

// A font of the host's making: what oapiCreateFont was asked for, and its cell.
class HostFont : public oapi::Font {
public:
    HostFont(int h, bool prop, const char* f, FontStyle style, int orientation, int cellWidth)
        : oapi::Font(h, prop, f, style, orientation), height(h), width(cellWidth), proportional(prop) {
        int i = 0;
        for (; f != nullptr && f[i] != '\0' && i < kFaceLength - 1; ++i) face[i] = f[i];
        face[i] = '\0';
    }
    ~HostFont() override {}

    int height, width;
    bool proportional;
    char face[kFaceLength];
};

// The cell of a font that is not the MFD's own: a fixed pitch of three fifths
// of the height, as the default font's (instruments/drawing_record.cpp).
int CellWidthOf(int height) {
    const int width = height * 3 / 5;
    return width > 0 ? width : 1;
}

class HostPen : public oapi::Pen {
public:
    HostPen(int s, int w, DWORD col) : oapi::Pen(s, w, col), style(s), width(w), colour(col) {}
    ~HostPen() override {}
    int style, width;
    DWORD colour;
};

class HostBrush : public oapi::Brush {
public:
    explicit HostBrush(DWORD col) : oapi::Brush(col), colour(col) {}
    ~HostBrush() override {}
    DWORD colour;
};

// What a shape is drawn with.
struct PenState {
    bool on;
    DWORD colour;
    int width, style;
};
struct BrushState {
    bool on;
    DWORD colour;
};

int Length(const char* str) {
    int n = 0;
    while (str[n] != '\0') ++n;
    return n;
}

class RecordingSketchpad : public oapi::Sketchpad {
public:
    RecordingSketchpad(void* frame, HostFont* defaultFont, int width, int height)
        : oapi::Sketchpad(nullptr), frame_(frame), defaultFont_(defaultFont), font_(defaultFont),
          width_(width), height_(height) {}

    ~RecordingSketchpad() override {
        if (dc_ != nullptr) SimhostGdiEnd(dc_);
    }

    // The redraw's device context, made when first asked for: what is drawn on
    // it joins the frame's record (on Windows, when the redraw ends).
    HDC GetDC() override {
        if (dc_ == nullptr)
            dc_ = SimhostGdiBegin(frame_, static_cast<DWORD>(defaultFont_->width),
                                  static_cast<DWORD>(defaultFont_->height));
        return dc_;
    }

    oapi::Font* SetFont(oapi::Font* font) override {
        oapi::Font* previous = font_;
        font_ = font != nullptr ? font : defaultFont_;
        return previous;
    }
    oapi::Pen* SetPen(oapi::Pen* pen) override {
        oapi::Pen* previous = penObject_;
        penObject_ = pen;
        pen_ = PenState{false, 0, 0, 0};
        if (pen != nullptr && SimhostToolKnown(kSimhostPen, pen)) {
            const HostPen* p = static_cast<const HostPen*>(pen);
            pen_ = PenState{p->style != 0, p->colour, p->width, p->style};
        }
        return previous;
    }
    oapi::Brush* SetBrush(oapi::Brush* brush) override {
        oapi::Brush* previous = brushObject_;
        brushObject_ = brush;
        brush_ = BrushState{false, 0};
        if (brush != nullptr && SimhostToolKnown(kSimhostBrush, brush))
            brush_ = BrushState{true, static_cast<const HostBrush*>(brush)->colour};
        return previous;
    }
    void QuickPen(DWORD color, float width, DWORD style) override {
        penObject_ = nullptr;
        pen_ = PenState{style != 0, color, width < 1.0f ? 1 : static_cast<int>(width + 0.5f), static_cast<int>(style)};
    }
    void QuickBrush(DWORD color) override {
        brushObject_ = nullptr;
        brush_ = BrushState{true, color};
    }
    DWORD SetTextColor(DWORD col) override {
        DWORD previous = colour_;
        colour_ = col;
        return previous;
    }
    void SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav) override {
        alignH_ = tah;
        alignV_ = tav;
    }
    DWORD GetCharSize() override {
        const HostFont* f = Known();
        if (f == nullptr) f = defaultFont_;
        return (static_cast<DWORD>(f->height) & 0xFFFF) | (static_cast<DWORD>(f->width) & 0xFFFF) << 16;
    }
    DWORD GetTextWidth(const char* str, int len) override {
        if (str == nullptr) return 0;
        const HostFont* f = Known();
        if (f == nullptr) f = defaultFont_;
        return static_cast<DWORD>(len > 0 ? len : Length(str)) * static_cast<DWORD>(f->width);
    }
    void SetOrigin(int x, int y) override {
        originX_ = x;
        originY_ = y;
    }
    void GetOrigin(int* x, int* y) const override {
        if (x != nullptr) *x = originX_;
        if (y != nullptr) *y = originY_;
    }
    void GetRenderSurfaceSize(LPSIZE size) override {
        if (size == nullptr) return;
        size->cx = width_;
        size->cy = height_;
    }

    bool Text(int x, int y, const char* str, int len) override {
        if (str == nullptr || len < 0) return false;
        const HostFont* known = Known();
        SimhostText t{Moved(x, originX_), Moved(y, originY_), colour_, known ? known->face : "", known ? known->height : 0,
                      known ? known->proportional : false, alignH_, alignV_, str, len};
        SimhostRecordText(frame_, &t);
        return true;
    }
    bool TextW(int x, int y, const LPWSTR str, int len) override {
        // As the bytes of Latin-1, where the characters are; '?' for the others.
        if (str == nullptr || len < 0) return false;
        char narrow[256];
        int n = 0;
        for (; n < len && n < static_cast<int>(sizeof narrow); ++n)
            narrow[n] = static_cast<unsigned long>(str[n]) < 256 ? static_cast<char>(str[n]) : '?';
        return Text(x, y, narrow, n);
    }

    void Pixel(int x, int y, DWORD col) override {
        const oapi::IVECTOR2 at{{x, y}};
        Record(kSimhostPixel, &at, 1, col);
    }
    void MoveTo(int x, int y) override {
        penX_ = x;
        penY_ = y;
    }
    void LineTo(int x, int y) override { Line(penX_, penY_, x, y); }
    void Line(int x0, int y0, int x1, int y1) override {
        const oapi::IVECTOR2 ends[2] = {{{x0, y0}}, {{x1, y1}}};
        Record(kSimhostLine, ends, 2);
        MoveTo(x1, y1);
    }
    void Rectangle(int x0, int y0, int x1, int y1) override {
        const oapi::IVECTOR2 corners[2] = {{{x0, y0}}, {{x1, y1}}};
        Record(kSimhostRectangle, corners, 2);
    }
    void Ellipse(int x0, int y0, int x1, int y1) override {
        const oapi::IVECTOR2 corners[2] = {{{x0, y0}}, {{x1, y1}}};
        Record(kSimhostEllipse, corners, 2);
    }
    void Polygon(const oapi::IVECTOR2* pt, int npt) override { Record(kSimhostPolygon, pt, npt); }
    void Polyline(const oapi::IVECTOR2* pt, int npt) override { Record(kSimhostPolyline, pt, npt); }
    // Each of the figures by itself.
    void PolyPolygon(const oapi::IVECTOR2* pt, const int* npt, const int nline) override {
        for (int i = 0; pt != nullptr && npt != nullptr && i < nline && npt[i] > 0; pt += npt[i++])
            Record(kSimhostPolygon, pt, npt[i]);
    }
    void PolyPolyline(const oapi::IVECTOR2* pt, const int* npt, const int nline) override {
        for (int i = 0; pt != nullptr && npt != nullptr && i < nline && npt[i] > 0; pt += npt[i++])
            Record(kSimhostPolyline, pt, npt[i]);
    }

private:
    // The font in force when the host made it and it is still there.
    const HostFont* Known() const {
        return font_ == defaultFont_ || SimhostToolKnown(kSimhostFont, font_) ? static_cast<const HostFont*>(font_)
                                                                              : nullptr;
    }
    void Record(int kind, const oapi::IVECTOR2* points, int count, DWORD pixelColour = 0) {
        if (points == nullptr || count <= 0) return;
        SimhostShape s{kind, points, count, originX_, originY_, pen_.on, pen_.colour, pen_.width, pen_.style,
                       brush_.on, brush_.colour, pixelColour};
        SimhostRecordShape(frame_, &s);
    }

    void* frame_;
    HostFont* defaultFont_;
    oapi::Font* font_;
    oapi::Pen* penObject_ = nullptr;
    oapi::Brush* brushObject_ = nullptr;
    PenState pen_{false, 0, 0, 0};
    BrushState brush_{false, 0};
    DWORD colour_ = kDefaultTextColour;
    TAlign_horizontal alignH_ = LEFT;
    TAlign_vertical alignV_ = TOP;
    int originX_ = 0, originY_ = 0;
    int penX_ = 0, penY_ = 0;
    int width_, height_;
    HDC dc_ = nullptr;
};

}  // namespace

// ---- The SDK's drawing classes: every slot of the Sketchpad, as an empty surface -----

namespace oapi {

DrawingTool::DrawingTool() {}
DrawingTool::~DrawingTool() {}
Font::Font(int, bool, const char*, FontStyle, int) {}
Font::Font(int, const char*, int, int, FontStyle, float) {}
Font::~Font() {}
// The host's fonts are no GDI fonts (MFD::SelectDefaultFont selects the GDI's own).
HFONT Font::GetGDIFont() const { return nullptr; }
Pen::Pen(int, int, DWORD) {}
Pen::~Pen() {}
Brush::Brush(DWORD) {}
Brush::~Brush() {}

Sketchpad::Sketchpad(SURFHANDLE s) : surf(s) {}
Sketchpad::~Sketchpad() {}
Font* Sketchpad::SetFont(Font*) { return nullptr; }
Pen* Sketchpad::SetPen(Pen*) { return nullptr; }
Brush* Sketchpad::SetBrush(Brush*) { return nullptr; }
void Sketchpad::SetTextAlign(TAlign_horizontal, TAlign_vertical) {}
DWORD Sketchpad::SetTextColor(DWORD) { return 0; }
DWORD Sketchpad::SetBackgroundColor(DWORD) { return 0; }
void Sketchpad::SetBackgroundMode(BkgMode) {}
DWORD Sketchpad::GetCharSize() { return 0; }
DWORD Sketchpad::GetTextWidth(const char*, int) { return 0; }
void Sketchpad::SetOrigin(int, int) {}
void Sketchpad::GetOrigin(int* x, int* y) const {
    if (x != nullptr) *x = 0;
    if (y != nullptr) *y = 0;
}
bool Sketchpad::Text(int, int, const char*, int) { return false; }
bool Sketchpad::TextBox(int, int, int, int, const char*, int) { return false; }
void Sketchpad::Pixel(int, int, DWORD) {}
void Sketchpad::MoveTo(int, int) {}
void Sketchpad::LineTo(int, int) {}
void Sketchpad::Line(int, int, int, int) {}
void Sketchpad::Rectangle(int, int, int, int) {}
void Sketchpad::Ellipse(int, int, int, int) {}
void Sketchpad::Polygon(const IVECTOR2*, int) {}
void Sketchpad::Polyline(const IVECTOR2*, int) {}
void Sketchpad::PolyPolygon(const IVECTOR2*, const int*, const int) {}
void Sketchpad::PolyPolyline(const IVECTOR2*, const int*, const int) {}
HDC Sketchpad::GetDC() { return nullptr; }
void Sketchpad::GetRenderSurfaceSize(LPSIZE size) {
    if (size == nullptr) return;
    size->cx = 0;
    size->cy = 0;
}
void Sketchpad::QuickPen(DWORD, float, DWORD) {}
void Sketchpad::QuickBrush(DWORD) {}
void Sketchpad::SetGlobalLineScale(float, float) {}
void Sketchpad::SetWorldTransform(const FMATRIX4*) {}
const FMATRIX4* Sketchpad::ViewMatrix() const { return nullptr; }
const FMATRIX4* Sketchpad::ProjectionMatrix() const { return nullptr; }
const FMATRIX4* Sketchpad::GetViewProjectionMatrix() const { return nullptr; }
void Sketchpad::SetViewMode(SkpView) {}
void Sketchpad::SetWorldTransform2D(float, float, const IVECTOR2*, const IVECTOR2*) {}
void Sketchpad::ClipRect(const LPRECT) {}
void Sketchpad::Clipper(int, const VECTOR3*, double, double) {}
void Sketchpad::DepthEnable(bool) {}
bool Sketchpad::TextW(int, int, const LPWSTR, int) { return false; }
int Sketchpad::DrawMeshGroup(const MESHHANDLE, DWORD, MeshFlags, const SURFHANDLE) { return 0; }
void Sketchpad::CopyRect(const SURFHANDLE, const LPRECT, int, int) {}
void Sketchpad::StretchRect(const SURFHANDLE, const LPRECT, const LPRECT) {}
void Sketchpad::RotateRect(const SURFHANDLE, const LPRECT, int, int, float, float, float) {}
void Sketchpad::ColorKey(const SURFHANDLE, const LPRECT, int, int) {}
void Sketchpad::TextEx(float, float, const char*, float, float) {}
void Sketchpad::DrawPoly(const HPOLY, DWORD) {}
void Sketchpad::Lines(const FVECTOR2*, int) {}
void Sketchpad::SetViewMatrix(const FMATRIX4*) {}
void Sketchpad::SetProjectionMatrix(const FMATRIX4*) {}
const FMATRIX4* Sketchpad::GetColorMatrix() { return nullptr; }
void Sketchpad::SetColorMatrix(const FMATRIX4*) {}
void Sketchpad::SetBrightness(const FVECTOR4*) {}
FVECTOR4 Sketchpad::GetRenderParam(RenderParam) {
    FVECTOR4 none;
    for (float& v : none.data) v = 0.0f;
    return none;
}
void Sketchpad::SetRenderParam(RenderParam, const FVECTOR4*) {}
void Sketchpad::SetBlendState(BlendState) {}
FMATRIX4 Sketchpad::GetWorldTransform() const {
    FMATRIX4 identity;
    for (int i = 0; i < 16; ++i) identity.data[i] = i % 5 == 0 ? 1.0f : 0.0f;
    return identity;
}
void Sketchpad::PushWorldTransform() {}
void Sketchpad::PopWorldTransform() {}
void Sketchpad::SetWorldScaleTransform2D(const FVECTOR2*, const IVECTOR2*) {}
void Sketchpad::GradientFillRect(const LPRECT, DWORD, DWORD, bool) {}
int Sketchpad::GetVersion() { return 0; }
void Sketchpad::ColorFill(DWORD, const LPRECT) {}
void Sketchpad::StretchRegion(const skpRegion*, const SURFHANDLE, const LPRECT) {}
void Sketchpad::CopyTetragon(const SURFHANDLE, const LPRECT, const FVECTOR2[4]) {}
void Sketchpad::FillTetragon(DWORD, const FVECTOR2[4]) {}
void Sketchpad::ColorCompatibility(bool) {}
void Sketchpad::Clear(DWORD, bool, bool) {}
void Sketchpad::SetClipDistance(float, float) {}
void Sketchpad::SetWorldBillboard(const FVECTOR3&, float, bool, const FVECTOR3*) {}

}  // namespace oapi

// ---- The instrument and its default tools ------------------------------------------------

// Nothing but data and the friend's two inline accessors, so that none of it
// becomes a name of the host's (see instrument_user.h).
class Instrument_User {
public:
    static Instrument_User*& Of(MFD* mfd) { return mfd->instr; }
    static Instrument_User* Of(const MFD* mfd) { return mfd->instr; }
    static DWORD Width(const MFD* mfd) { return mfd->W; }
    static DWORD Height(const MFD* mfd) { return mfd->H; }
    static void SetCell(MFD* mfd, DWORD cw, DWORD ch) {
        mfd->cw = cw;
        mfd->ch = ch;
    }

    static constexpr DWORD kFonts = 3, kColours = 5, kIntensities = 2, kStyles = 3;
    DWORD cellWidth, cellHeight;
    oapi::Font* fonts[kFonts];
    oapi::Pen* pens[kColours][kIntensities][kStyles];
};

namespace {

}  // namespace

// Green, yellow, white, red and blue, bright and dim (about two thirds), 0x00BBGGRR.
extern "C" DWORD SimhostMfdDefaultColour(DWORD colour, DWORD intensity) {
    static const DWORD kColours[5][2] = {{0x00FF00, 0x00A000},
                                         {0x00FFFF, 0x00A0A0},
                                         {0xFFFFFF, 0xA0A0A0},
                                         {0x0000FF, 0x0000A0},
                                         {0xFF8080, 0xA05050}};
    return colour < 5 && intensity < 2 ? kColours[colour][intensity] : 0;
}

namespace {

DWORD DefaultColour(DWORD colour, DWORD intensity) { return SimhostMfdDefaultColour(colour, intensity); }

// The default font of that index: the cell's, then two of three quarters its
// size (the second of them sideways in the simulator; upright here); null past them.
oapi::Font* DefaultFont(Instrument_User& instrument, DWORD index) {
    if (index >= Instrument_User::kFonts) return nullptr;
    oapi::Font*& font = instrument.fonts[index];
    if (font == nullptr) {
        const DWORD height = index == 0 ? instrument.cellHeight : instrument.cellHeight * 3 / 4;
        const DWORD width = index == 0 ? instrument.cellWidth : instrument.cellWidth * 3 / 4;
        font = new HostFont(height > 0 ? static_cast<int>(height) : 1, false, kDefaultFace, FONT_NORMAL,
                            index == 2 ? 900 : 0, width > 0 ? static_cast<int>(width) : 1);
        SimhostToolMade(kSimhostFont, font, false);
    }
    return font;
}

// The pen of a default colour (0 to 4), intensity (0 bright, 1 dim) and style
// (0 to 2, as oapiCreatePen's), one pixel wide; null past them.
oapi::Pen* DefaultPen(Instrument_User& instrument, DWORD colour, DWORD intensity, DWORD style) {
    if (colour >= Instrument_User::kColours || intensity >= Instrument_User::kIntensities ||
        style >= Instrument_User::kStyles)
        return nullptr;
    oapi::Pen*& pen = instrument.pens[colour][intensity][style];
    if (pen == nullptr) {
        pen = new HostPen(static_cast<int>(style), 1, DefaultColour(colour, intensity));
        SimhostToolMade(kSimhostPen, pen, false);
    }
    return pen;
}

}  // namespace

extern "C" void SimhostInstrumentAttach(MFD* mfd, DWORD charWidth, DWORD charHeight) {
    Instrument_User* instrument = new Instrument_User{};
    instrument->cellWidth = charWidth;
    instrument->cellHeight = charHeight;
    Instrument_User::Of(mfd) = instrument;
    Instrument_User::SetCell(mfd, charWidth, charHeight);
}

extern "C" Instrument_User* SimhostInstrumentOf(const MFD* mfd) { return Instrument_User::Of(mfd); }

extern "C" void SimhostInstrumentEnd(Instrument_User* instrument) {
    if (instrument == nullptr) return;
    for (oapi::Font* f : instrument->fonts)
        if (f != nullptr) {
            SimhostToolGone(f);
            delete f;
        }
    for (auto& colour : instrument->pens)
        for (auto& intensity : colour)
            for (oapi::Pen* p : intensity)
                if (p != nullptr) {
                    SimhostToolGone(p);
                    delete p;
                }
    delete instrument;
}

oapi::Pen* MFD2::GetDefaultPen(DWORD colidx, DWORD intens, DWORD style) const {
    Instrument_User* instrument = Instrument_User::Of(this);
    return instrument != nullptr ? DefaultPen(*instrument, colidx, intens, style) : nullptr;
}

oapi::Font* MFD2::GetDefaultFont(DWORD fontidx) const {
    Instrument_User* instrument = Instrument_User::Of(this);
    return instrument != nullptr ? DefaultFont(*instrument, fontidx) : nullptr;
}

DWORD MFD2::GetDefaultColour(DWORD colidx, DWORD intens) const { return DefaultColour(colidx, intens); }

// ---- A module's tools --------------------------------------------------------------------

oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style, int orientation) {
    oapi::Font* font = new HostFont(height, prop, face, style, orientation, CellWidthOf(height));
    SimhostToolMade(kSimhostFont, font, true);
    return font;
}

oapi::Font* oapiCreateFont(int height, bool prop, char* face, FontStyle style) {
    return oapiCreateFont(height, prop, static_cast<const char*>(face), style, 0);
}

oapi::Font* oapiCreateFontEx(int height, char* face, int width, int, FontStyle style, float) {
    oapi::Font* font = new HostFont(height, true, face, style, 0, width > 0 ? width : CellWidthOf(height));
    SimhostToolMade(kSimhostFont, font, true);
    return font;
}

void oapiReleaseFont(oapi::Font* font) {
    if (SimhostToolReleased(kSimhostFont, font)) delete font;
}

oapi::Pen* oapiCreatePen(int style, int width, DWORD col) {
    oapi::Pen* pen = new HostPen(style, width > 0 ? width : 1, col);
    SimhostToolMade(kSimhostPen, pen, true);
    return pen;
}

void oapiReleasePen(oapi::Pen* pen) {
    if (SimhostToolReleased(kSimhostPen, pen)) delete pen;
}

oapi::Brush* oapiCreateBrush(DWORD col) {
    oapi::Brush* brush = new HostBrush(col);
    SimhostToolMade(kSimhostBrush, brush, true);
    return brush;
}

void oapiReleaseBrush(oapi::Brush* brush) {
    if (SimhostToolReleased(kSimhostBrush, brush)) delete brush;
}

// No surface of the host's is ever drawn: a Sketchpad on one draws nothing.
oapi::Sketchpad* oapiGetSketchpad(SURFHANDLE surf) {
    if (surf == nullptr) return nullptr;
    oapi::Sketchpad* skp = new oapi::Sketchpad(surf);
    SimhostToolMade(kSimhostSketchpad, skp, true);
    return skp;
}

void oapiReleaseSketchpad(oapi::Sketchpad* skp) {
    if (SimhostToolReleased(kSimhostSketchpad, skp)) delete skp;
}

// ---- The host's redraw ---------------------------------------------------------------------

extern "C" bool SimhostDrawMfd(MFD* mfd, void* frame) {
    Instrument_User* instrument = Instrument_User::Of(static_cast<const MFD*>(mfd));
    if (instrument == nullptr) return false;
    HostFont* font = static_cast<HostFont*>(DefaultFont(*instrument, 0));
    RecordingSketchpad skp(frame, font, static_cast<int>(Instrument_User::Width(mfd)),
                           static_cast<int>(Instrument_User::Height(mfd)));
    if (MFD2* mfd2 = dynamic_cast<MFD2*>(mfd)) return mfd2->Update(&skp);
    // An older MFD, drawn with the GDI.
    HDC dc = skp.GetDC();
    if (dc == nullptr) return false;
    mfd->Update(dc);
    return true;
}
