// Our declaration of the host's drawing interface: fonts, pens and brushes, and
// the Sketchpad that an MFD draws its page on. The host implements the
// Sketchpad; a plug-in calls its virtual functions, so every one of its 69 slots
// stands at the host's index, in the published order, and its types decorate as
// the simulator's do (the vector and matrix types and the enums of the later
// slots are declared only as far as those slots need them).
#ifndef DRAWAPI_H
#define DRAWAPI_H

#include "OrbiterAPI.h"

// As published; the host's side in the simulator's ABI, built without a C
// library, has no assert.h (xmmintrin.h is the compiler's own).
#if defined(__has_include)
#  if __has_include(<assert.h>)
#    include <assert.h>
#  endif
#else
#  include <assert.h>
#endif
#include <xmmintrin.h>

// A font's style bits.

// A mesh of the graphics client and a polyline of it: opaque to a plug-in.
#ifndef VARX_SDK_MESHHANDLE
#  define VARX_SDK_MESHHANDLE
typedef void* MESHHANDLE;
#endif
typedef void* HPOLY;

namespace oapi {

// A point of the Sketchpad's integer coordinates (pixels, y down).
union IVECTOR2 {
    long data[2];
    struct {
        long x, y;
    };
};

// The float vectors and the matrix of the graphics clients.
struct FVECTOR2 {
    FVECTOR2() : x(0.0f), y(0.0f) {}
    FVECTOR2(float q) : x(q), y(q) {}
    FVECTOR2(float _x, float _y) : x(_x), y(_y) {}
    FVECTOR2(double _x, double _y) : x(float(_x)), y(float(_y)) {}
    FVECTOR2(long _x, long _y) : x(float(_x)), y(float(_y)) {}
    FVECTOR2(DWORD _x, DWORD _y) : x(float(_x)), y(float(_y)) {}
    FVECTOR2(int _x, int _y) : x(float(_x)), y(float(_y)) {}
    FVECTOR2(const POINT& p) : x(float(p.x)), y(float(p.y)) {}
    FVECTOR2(const POINT* p) : x(float(p->x)), y(float(p->y)) {}
    FVECTOR2(const IVECTOR2& p) : x(float(p.x)), y(float(p.y)) {}
    FVECTOR2 operator*(float f) const { return FVECTOR2(x * f, y * f); }
    FVECTOR2 operator*(FVECTOR2 f) const { return FVECTOR2(x * f.x, y * f.y); }
    FVECTOR2& operator*=(FVECTOR2& f) { x *= f.x; y *= f.y; return *this; }
    FVECTOR2& operator+=(FVECTOR2& f) { x += f.x; y += f.y; return *this; }
    FVECTOR2& operator-=(FVECTOR2& f) { x -= f.x; y -= f.y; return *this; }
    FVECTOR2& operator/=(FVECTOR2& f) { x /= f.x; y /= f.y; return *this; }
    FVECTOR2 operator/(float f) const { return FVECTOR2(x / f, y / f); }
    FVECTOR2 operator+(float f) const { return FVECTOR2(x + f, y + f); }
    FVECTOR2 operator+(FVECTOR2& f) const { return FVECTOR2(x + f.x, y + f.y); }
    FVECTOR2 operator-(float f) const { return FVECTOR2(x - f, y - f); }
    FVECTOR2 operator+(const FVECTOR2& f) const { return FVECTOR2(x + f.x, y + f.y); }
    FVECTOR2 operator-(const FVECTOR2& f) const { return FVECTOR2(x - f.x, y - f.y); }
    float x, y;
};

union FVECTOR3 {
    FVECTOR3() : x(0.0f), y(0.0f), z(0.0f) {}
    FVECTOR3(float q) : x(q), y(q), z(q) {}
    FVECTOR3(float _x, float _y, float _z) : x(_x), y(_y), z(_z) {}
    FVECTOR3(const VECTOR3& v) : x(float(v.x)), y(float(v.y)), z(float(v.z)) {}
    float MaxRGB() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    float MinRGB() const { return r < g ? (r < b ? r : b) : (g < b ? g : b); }
    // The squared length.
    float sql() const { return x * x + y * y + z * z; }
    VECTOR3 _V() const { return ::_V(x, y, z); }
    FVECTOR3& operator*=(float f) { x *= f; y *= f; z *= f; return *this; }
    FVECTOR3& operator*=(const FVECTOR3& f) { x *= f.x; y *= f.y; z *= f.z; return *this; }
    FVECTOR3& operator/=(float f) { x /= f; y /= f; z /= f; return *this; }
    FVECTOR3& operator+=(float f) { x += f; y += f; z += f; return *this; }
    FVECTOR3& operator+=(const FVECTOR3& f) { x += f.x; y += f.y; z += f.z; return *this; }
    FVECTOR3& operator-=(float f) { x -= f; y -= f; z -= f; return *this; }
    FVECTOR3& operator-=(const FVECTOR3& f) { x -= f.x; y -= f.y; z -= f.z; return *this; }
    FVECTOR3 operator*(float f) const { return FVECTOR3(x * f, y * f, z * f); }
    FVECTOR3 operator*(const FVECTOR3& f) const { return FVECTOR3(x * f.x, y * f.y, z * f.z); }
    FVECTOR3 operator/(float f) const { return FVECTOR3(x / f, y / f, z / f); }
    FVECTOR3 operator/(const FVECTOR3& f) const { return FVECTOR3(x / f.x, y / f.y, z / f.z); }
    FVECTOR3 operator+(float f) const { return FVECTOR3(x + f, y + f, z + f); }
    FVECTOR3 operator-(float f) const { return FVECTOR3(x - f, y - f, z - f); }
    FVECTOR3 operator+(const FVECTOR3& f) const { return FVECTOR3(x + f.x, y + f.y, z + f.z); }
    FVECTOR3 operator-(const FVECTOR3& f) const { return FVECTOR3(x - f.x, y - f.y, z - f.z); }
    FVECTOR3 operator-() const { return FVECTOR3(-x, -y, -z); }
    struct {
        float x, y, z;
    };
    struct {
        float r, g, b;
    };
    FVECTOR2 xy;
};

union FVECTOR4 {
    // The colour as 0xAABBGGRR and as 0xAARRGGBB, each channel clamped to 0..1.
    DWORD dword_abgr() const {
        return (Channel(a) << 24) | (Channel(b) << 16) | (Channel(g) << 8) | Channel(r);
    }
    DWORD dword_argb() const {
        return (Channel(a) << 24) | (Channel(r) << 16) | (Channel(g) << 8) | Channel(b);
    }
    COLOUR4 Colour4() const {
        COLOUR4 c;
        c.r = r;
        c.g = g;
        c.b = b;
        c.a = a;
        return c;
    }
    float MaxRGB() const { return r > g ? (r > b ? r : b) : (g > b ? g : b); }
    FVECTOR4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    FVECTOR4(float q) : x(q), y(q), z(q), w(q) {}
    FVECTOR4(const COLOUR4& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
    // From 0xAABBGGRR.
    FVECTOR4(DWORD abgr)
        : r(float(abgr & 0xFF) / 255.0f), g(float((abgr >> 8) & 0xFF) / 255.0f),
          b(float((abgr >> 16) & 0xFF) / 255.0f), a(float((abgr >> 24) & 0xFF) / 255.0f) {}
    FVECTOR4(const VECTOR4& v) : x(float(v.x)), y(float(v.y)), z(float(v.z)), w(float(v.w)) {}
    FVECTOR4(const VECTOR3& v, float _w) : x(float(v.x)), y(float(v.y)), z(float(v.z)), w(_w) {}
    FVECTOR4(const FVECTOR3& v, float _w) : x(v.x), y(v.y), z(v.z), w(_w) {}
    FVECTOR4(float _x, float _y, float _z, float _w) : x(_x), y(_y), z(_z), w(_w) {}
    FVECTOR4(int _x, int _y, int _z, int _w) : x(float(_x)), y(float(_y)), z(float(_z)), w(float(_w)) {}
    FVECTOR4(double _x, double _y, double _z, double _w) : x(float(_x)), y(float(_y)), z(float(_z)), w(float(_w)) {}
    FVECTOR4 operator*(float f) const { return FVECTOR4(x * f, y * f, z * f, w * f); }
    FVECTOR4& operator*=(float f) { x *= f; y *= f; z *= f; w *= f; return *this; }
    FVECTOR4& operator/=(float f) { x /= f; y /= f; z /= f; w /= f; return *this; }
    FVECTOR4& operator+=(float f) { x += f; y += f; z += f; w += f; return *this; }
    FVECTOR4& operator-=(float f) { x -= f; y -= f; z -= f; w -= f; return *this; }
    FVECTOR4 operator/(float f) const { return FVECTOR4(x / f, y / f, z / f, w / f); }
    FVECTOR4 operator+(float f) const { return FVECTOR4(x + f, y + f, z + f, w + f); }
    FVECTOR4 operator-(float f) const { return FVECTOR4(x - f, y - f, z - f, w - f); }
    FVECTOR4 operator+(const FVECTOR4& f) const { return FVECTOR4(x + f.x, y + f.y, z + f.z, w + f.w); }
    FVECTOR4 operator-(const FVECTOR4& f) const { return FVECTOR4(x - f.x, y - f.y, z - f.z, w - f.w); }
    FVECTOR4 operator-() const { return FVECTOR4(-x, -y, -z, -w); }
    __m128 xm;
    float data[4];
    struct {
        float x, y, z, w;
    };
    struct {
        float r, g, b, a;
    };
    FVECTOR3 xyz;
    FVECTOR3 rgb;

private:
    static DWORD Channel(float v) { return v <= 0.0f ? 0u : v >= 1.0f ? 255u : DWORD(v * 255.0f + 0.5f); }
};

// A rectangle in doubles.
union DRECT {
    DRECT() : left(0.0), top(0.0), right(0.0), bottom(0.0) {}
    DRECT(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    DRECT(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    DRECT(const DRECT& x) : left(x.left), top(x.top), right(x.right), bottom(x.bottom) {}
    VECTOR4 vec;
    struct {
        double left, top, right, bottom;
    };
};

// A 4x4 matrix of floats, rows of four (m11 m12 m13 m14 first).
union FMATRIX4 {
    FMATRIX4() { Zero(); }
    FMATRIX4(float m11_, float m12_, float m13_, float m14_, float m21_, float m22_, float m23_, float m24_,
             float m31_, float m32_, float m33_, float m34_, float m41_, float m42_, float m43_, float m44_) {
        const float v[16] = {m11_, m12_, m13_, m14_, m21_, m22_, m23_, m24_,
                             m31_, m32_, m33_, m34_, m41_, m42_, m43_, m44_};
        for (int i = 0; i < 16; ++i) data[i] = v[i];
    }
    FMATRIX4(const float* pSrc) {
        for (int i = 0; i < 16; ++i) data[i] = pSrc[i];
    }
    void Zero() {
        for (int i = 0; i < 16; ++i) data[i] = 0.0f;
    }
    void Ident() {
        for (int i = 0; i < 16; ++i) data[i] = i % 5 == 0 ? 1.0f : 0.0f;
    }
    void _swap(float& a, float& b) {
        const float t = a;
        a = b;
        b = t;
    }
    void Transpose() {
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j) _swap(data[i * 4 + j], data[j * 4 + i]);
    }
    float data[16];
#if defined(_MSC_VER) || defined(__clang__)
    // Rows as vectors: GCC takes no members with constructors in an anonymous
    // structure, Microsoft's compiler and clang do.
    struct {
        FVECTOR4 _x, _y, _z, _p;
    };
#endif
    struct {
        float m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44;
    };
};

// The base of the host's fonts, pens and brushes.
class OAPIFUNC DrawingTool {
public:
    DrawingTool();
    virtual ~DrawingTool();
};

// A font made by oapiCreateFont; the host's own type behind it.
class OAPIFUNC Font : public DrawingTool {
protected:
    Font(int height, bool prop, const char* face, FontStyle style = FONT_NORMAL, int orientation = 0);
    Font(int height, const char* face, int width = 0, int weight = 400, FontStyle style = FONT_NORMAL,
         float spacing = 0.0f);

public:
    virtual ~Font();
    // The font as a GDI font, for drawing on a device context; null where the
    // graphics client has none.
    virtual HFONT GetGDIFont() const;
};

// A pen made by oapiCreatePen: style 0 draws nothing, 1 solid, 2 dashed.
class OAPIFUNC Pen : public DrawingTool {
protected:
    Pen(int style, int width, DWORD col);

public:
    virtual ~Pen();
};

// A brush made by oapiCreateBrush: fills in one colour.
class OAPIFUNC Brush : public DrawingTool {
protected:
    Brush(DWORD col);

public:
    virtual ~Brush();
};

// A drawing surface. The host hands one to MFD2::Update for the duration of the
// call. Colours are 0x00BBGGRR; coordinates are pixels from the origin
// (SetOrigin), y down.
class OAPIFUNC Sketchpad {
public:
    enum TAlign_horizontal { LEFT, CENTER, RIGHT };
    enum TAlign_vertical { TOP, BASELINE, BOTTOM };
    enum BkgMode { BK_TRANSPARENT, BK_OPAQUE };
    // Of the graphics client's slots (from DrawMeshGroup on).
    enum MeshFlags { SMOOTH_SHADE = 0x1, CULL_NONE = 0x2 };
    enum BlendState { ALPHABLEND = 0x1, COPY = 0x2, FILTER_LINEAR = 0x100 };
    enum RenderParam { PRM_GAMMA, PRM_NOISE };
    enum SkpView { ORTHO = 0, USER = 1 };
    // A surface's region: its inner and outer rectangles, for StretchRegion.
    typedef struct {
        RECT intr;
        RECT outr;
    } skpRegion;

    Sketchpad(SURFHANDLE s);
    virtual ~Sketchpad();                                                          // 0
    // Selects a tool for what follows; each answers the one selected before.
    virtual Font* SetFont(Font* font);                                             // 1
    virtual Pen* SetPen(Pen* pen);                                                 // 2
    virtual Brush* SetBrush(Brush* brush);                                         // 3
    // Which point of a text the (x, y) of Text names.
    virtual void SetTextAlign(TAlign_horizontal tah = LEFT, TAlign_vertical tav = TOP);   // 4
    // Colour of the following texts; answers the previous colour.
    virtual DWORD SetTextColor(DWORD col);                                         // 5
    virtual DWORD SetBackgroundColor(DWORD col);                                   // 6
    virtual void SetBackgroundMode(BkgMode mode);                                  // 7
    // The current font's character cell: the height in the low 16 bits, the
    // (average) width in the high 16 bits.
    virtual DWORD GetCharSize();                                                   // 8
    // The width of len characters of str (all of it when len is 0).
    virtual DWORD GetTextWidth(const char* str, int len = 0);                      // 9
    // Where (0, 0) lies on the surface from now on.
    virtual void SetOrigin(int x, int y);                                          // 10
    virtual void GetOrigin(int* x, int* y) const;                                  // 11
    // Draws len characters of str at (x, y); str need not be zero-terminated.
    virtual bool Text(int x, int y, const char* str, int len);                     // 12
    virtual bool TextBox(int x1, int y1, int x2, int y2, const char* str, int len);   // 13
    virtual void Pixel(int x, int y, DWORD col);                                   // 14
    // The pen's current position, which LineTo draws from and moves on.
    virtual void MoveTo(int x, int y);                                             // 15
    virtual void LineTo(int x, int y);                                             // 16
    virtual void Line(int x0, int y0, int x1, int y1);                             // 17
    // Shapes in the box (x0, y0) to (x1, y1): outlined with the pen, filled
    // with the brush.
    virtual void Rectangle(int x0, int y0, int x1, int y1);                        // 18
    virtual void Ellipse(int x0, int y0, int x1, int y1);                          // 19
    virtual void Polygon(const IVECTOR2* pt, int npt);                             // 20
    virtual void Polyline(const IVECTOR2* pt, int npt);                            // 21
    // nline polygons (polylines) of npt[i] points each, one after the other in pt.
    virtual void PolyPolygon(const IVECTOR2* pt, const int* npt, const int nline);    // 22
    virtual void PolyPolyline(const IVECTOR2* pt, const int* npt, const int nline);   // 23
    SURFHANDLE GetSurface() const { return surf; }
    // The device context to draw on with the GDI, null where the graphics
    // client has none; valid until the Sketchpad goes.
    virtual HDC GetDC();                                                           // 24
    virtual void GetRenderSurfaceSize(LPSIZE size);                                // 25
    virtual void QuickPen(DWORD color, float width = 1.0f, DWORD style = 1);       // 26
    virtual void QuickBrush(DWORD color);                                          // 27
    virtual void SetGlobalLineScale(float width = 1.0f, float pattern = 1.0f);     // 28
    virtual void SetWorldTransform(const FMATRIX4* pWT = NULL);                    // 29
    virtual const FMATRIX4* ViewMatrix() const;                                    // 30
    virtual const FMATRIX4* ProjectionMatrix() const;                              // 31
    virtual const FMATRIX4* GetViewProjectionMatrix() const;                       // 32
    virtual void SetViewMode(SkpView mode = ORTHO);                                // 33
    virtual void SetWorldTransform2D(float scale = 1.0f, float rot = 0.0f, const IVECTOR2* ctr = NULL,
                                     const IVECTOR2* trl = NULL);                  // 34
    virtual void ClipRect(const LPRECT pClip = NULL);                              // 35
    virtual void Clipper(int idx, const VECTOR3* pPos = NULL, double cos_angle = 0.0, double dist = 0.0);   // 36
    virtual void DepthEnable(bool bEnable);                                        // 37
    virtual bool TextW(int x, int y, const LPWSTR str, int len);                   // 38
    virtual int DrawMeshGroup(const MESHHANDLE hMesh, DWORD grp, MeshFlags flags = MeshFlags::SMOOTH_SHADE,
                              const SURFHANDLE hTex = NULL);                       // 39
    virtual void CopyRect(const SURFHANDLE hSrc, const LPRECT src, int tx, int ty);   // 40
    virtual void StretchRect(const SURFHANDLE hSrc, const LPRECT src = NULL, const LPRECT tgt = NULL);   // 41
    virtual void RotateRect(const SURFHANDLE hSrc, const LPRECT src, int cx, int cy, float angle = 0.0f,
                            float sw = 1.0f, float sh = 1.0f);                     // 42
    virtual void ColorKey(const SURFHANDLE hSrc, const LPRECT src, int tx, int ty);   // 43
    virtual void TextEx(float x, float y, const char* str, float scale = 1.0f, float angle = 0.0f);   // 44
    virtual void DrawPoly(const HPOLY hPoly, DWORD flags = 0);                     // 45
    virtual void Lines(const FVECTOR2* pt1, int nlines);                           // 46
    virtual void SetViewMatrix(const FMATRIX4* pV = NULL);                         // 47
    virtual void SetProjectionMatrix(const FMATRIX4* pP = NULL);                   // 48
    virtual const FMATRIX4* GetColorMatrix();                                      // 49
    virtual void SetColorMatrix(const FMATRIX4* pMatrix = NULL);                   // 50
    virtual void SetBrightness(const FVECTOR4* pBrightness = NULL);                // 51
    virtual FVECTOR4 GetRenderParam(RenderParam param);                            // 52
    virtual void SetRenderParam(RenderParam param, const FVECTOR4* data = NULL);   // 53
    virtual void SetBlendState(BlendState State = (BlendState)(BlendState::ALPHABLEND | BlendState::FILTER_LINEAR));   // 54
    virtual FMATRIX4 GetWorldTransform() const;                                    // 55
    virtual void PushWorldTransform();                                             // 56
    virtual void PopWorldTransform();                                              // 57
    virtual void SetWorldScaleTransform2D(const FVECTOR2* scl = NULL, const IVECTOR2* trl = NULL);   // 58
    virtual void GradientFillRect(const LPRECT tgt, DWORD c1, DWORD c2, bool bVertical = false);   // 59
    virtual int GetVersion();                                                      // 60
    virtual void ColorFill(DWORD color, const LPRECT tgt);                         // 61
    virtual void StretchRegion(const skpRegion* rgn, const SURFHANDLE hSrc, const LPRECT out);   // 62
    virtual void CopyTetragon(const SURFHANDLE hSrc, const LPRECT sr, const FVECTOR2 pt[4]);   // 63
    virtual void FillTetragon(DWORD color, const FVECTOR2 pt[4]);                  // 64
    virtual void ColorCompatibility(bool bEnable);                                 // 65
    virtual void Clear(DWORD color = 0, bool bColor = true, bool bDepth = true);   // 66
    virtual void SetClipDistance(float _near, float _far);                         // 67
    virtual void SetWorldBillboard(const FVECTOR3& wpos, float scl = 1.0f, bool bFixed = true,
                                   const FVECTOR3* index = NULL);                  // 68

private:
    SURFHANDLE surf;
};

}  // namespace oapi

typedef oapi::FVECTOR2 FVECTOR2;
typedef oapi::FVECTOR3 FVECTOR3;
typedef oapi::FVECTOR4 FVECTOR4;
typedef oapi::DRECT DRECT;
typedef oapi::FMATRIX4 FMATRIX4;

// ---- The vector helpers of the graphics clients' types ----

// The float functions they use, as the compiler's built-ins, which need no C
// library's declarations (the host's side in the simulator's ABI has none).
#if defined(__GNUC__) || defined(__clang__)
#  define VARX_SDK_SQRTF __builtin_sqrtf
#  define VARX_SDK_POWF __builtin_powf
#  define VARX_SDK_EXPF __builtin_expf
#else
#  include <math.h>
#  define VARX_SDK_SQRTF sqrtf
#  define VARX_SDK_POWF powf
#  define VARX_SDK_EXPF expf
#endif

// The row vector V times M, and times M's transpose.
inline oapi::FVECTOR4 mul(const oapi::FVECTOR4& V, const oapi::FMATRIX4& M) {
    return oapi::FVECTOR4(V.x * M.m11 + V.y * M.m21 + V.z * M.m31 + V.w * M.m41,
                          V.x * M.m12 + V.y * M.m22 + V.z * M.m32 + V.w * M.m42,
                          V.x * M.m13 + V.y * M.m23 + V.z * M.m33 + V.w * M.m43,
                          V.x * M.m14 + V.y * M.m24 + V.z * M.m34 + V.w * M.m44);
}
inline oapi::FVECTOR4 tmul(const oapi::FVECTOR4& V, const oapi::FMATRIX4& M) {
    return oapi::FVECTOR4(V.x * M.m11 + V.y * M.m12 + V.z * M.m13 + V.w * M.m14,
                          V.x * M.m21 + V.y * M.m22 + V.z * M.m23 + V.w * M.m24,
                          V.x * M.m31 + V.y * M.m32 + V.z * M.m33 + V.w * M.m34,
                          V.x * M.m41 + V.y * M.m42 + V.z * M.m43 + V.w * M.m44);
}
// A point through M (w = 1, the result divided by its w) and a direction (w = 0).
inline oapi::FVECTOR3 TransformCoord(const oapi::FVECTOR3& V, const oapi::FMATRIX4& M) {
    const oapi::FVECTOR4 r = mul(oapi::FVECTOR4(V, 1.0f), M);
    const float w = r.w != 0.0f ? r.w : 1.0f;
    return oapi::FVECTOR3(r.x / w, r.y / w, r.z / w);
}
inline oapi::FVECTOR3 TransformNormal(const oapi::FVECTOR3& V, const oapi::FMATRIX4& M) {
    const oapi::FVECTOR4 r = mul(oapi::FVECTOR4(V, 0.0f), M);
    return oapi::FVECTOR3(r.x, r.y, r.z);
}
inline float dot(const oapi::FVECTOR2& v, const oapi::FVECTOR2& w) { return v.x * w.x + v.y * w.y; }
inline float dot(const oapi::FVECTOR3& v, const oapi::FVECTOR3& w) { return v.x * w.x + v.y * w.y + v.z * w.z; }
inline float dot(const oapi::FVECTOR4& v, const oapi::FVECTOR4& w) {
    return v.x * w.x + v.y * w.y + v.z * w.z + v.w * w.w;
}
inline float length(const oapi::FVECTOR2& v) { return VARX_SDK_SQRTF(dot(v, v)); }
inline float length(const oapi::FVECTOR3& v) { return VARX_SDK_SQRTF(dot(v, v)); }
// The vector scaled to length 1.
inline oapi::FVECTOR2 unit(const oapi::FVECTOR2& v) { return v * (1.0f / length(v)); }
inline oapi::FVECTOR3 unit(const oapi::FVECTOR3& v) { return v * (1.0f / length(v)); }
inline oapi::FVECTOR3 normalize(const oapi::FVECTOR3& v) { return unit(v); }
inline oapi::FVECTOR3 cross(const oapi::FVECTOR3& a, const oapi::FVECTOR3& b) {
    return oapi::FVECTOR3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
// Clamped to 0..1.
inline float saturate(float x) { return x < 0.0f ? 0.0f : x > 1.0f ? 1.0f : x; }
inline oapi::FVECTOR3 saturate(const oapi::FVECTOR3& v) {
    return oapi::FVECTOR3(saturate(v.x), saturate(v.y), saturate(v.z));
}
inline oapi::FVECTOR4 saturate(const oapi::FVECTOR4& v) {
    return oapi::FVECTOR4(saturate(v.x), saturate(v.y), saturate(v.z), saturate(v.w));
}
// a at x = 0, b at x = 1.
inline oapi::FVECTOR2 lerp(const oapi::FVECTOR2& a, const oapi::FVECTOR2& b, float x) { return a + (b - a) * x; }
inline oapi::FVECTOR3 lerp(const oapi::FVECTOR3& a, const oapi::FVECTOR3& b, float x) { return a + (b - a) * x; }
inline oapi::FVECTOR4 lerp(const oapi::FVECTOR4& a, const oapi::FVECTOR4& b, float x) { return a + (b - a) * x; }
// Component by component.
inline oapi::FVECTOR3 pow(const oapi::FVECTOR3& x, float y) {
    return oapi::FVECTOR3(VARX_SDK_POWF(x.x, y), VARX_SDK_POWF(x.y, y), VARX_SDK_POWF(x.z, y));
}
inline oapi::FVECTOR4 pow(const oapi::FVECTOR4& x, float y) {
    return oapi::FVECTOR4(VARX_SDK_POWF(x.x, y), VARX_SDK_POWF(x.y, y), VARX_SDK_POWF(x.z, y), VARX_SDK_POWF(x.w, y));
}
inline oapi::FVECTOR3 pow(const oapi::FVECTOR3& x, const oapi::FVECTOR3& y) {
    return oapi::FVECTOR3(VARX_SDK_POWF(x.x, y.x), VARX_SDK_POWF(x.y, y.y), VARX_SDK_POWF(x.z, y.z));
}
inline oapi::FVECTOR4 pow(const oapi::FVECTOR4& x, const oapi::FVECTOR4& y) {
    return oapi::FVECTOR4(VARX_SDK_POWF(x.x, y.x), VARX_SDK_POWF(x.y, y.y), VARX_SDK_POWF(x.z, y.z), VARX_SDK_POWF(x.w, y.w));
}
inline oapi::FVECTOR3 exp(const oapi::FVECTOR3& x) { return oapi::FVECTOR3(VARX_SDK_EXPF(x.x), VARX_SDK_EXPF(x.y), VARX_SDK_EXPF(x.z)); }
inline oapi::FVECTOR4 exp(const oapi::FVECTOR4& x) {
    return oapi::FVECTOR4(VARX_SDK_EXPF(x.x), VARX_SDK_EXPF(x.y), VARX_SDK_EXPF(x.z), VARX_SDK_EXPF(x.w));
}
inline oapi::FVECTOR3 sqrt(const oapi::FVECTOR3& x) { return oapi::FVECTOR3(VARX_SDK_SQRTF(x.x), VARX_SDK_SQRTF(x.y), VARX_SDK_SQRTF(x.z)); }
inline oapi::FVECTOR4 sqrt(const oapi::FVECTOR4& x) {
    return oapi::FVECTOR4(VARX_SDK_SQRTF(x.x), VARX_SDK_SQRTF(x.y), VARX_SDK_SQRTF(x.z), VARX_SDK_SQRTF(x.w));
}

// The drawing tools' and Sketchpads' functions: in OrbiterAPI.h.

#endif
