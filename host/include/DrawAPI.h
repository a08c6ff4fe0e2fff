// Our declaration of the host's drawing interface: fonts, pens and brushes, and
// the Sketchpad that an MFD draws its page on. The host implements the
// Sketchpad; a plug-in calls its virtual functions, so every one of its 69 slots
// stands at the host's index, in the published order, and its types decorate as
// the simulator's do (the vector and matrix types and the enums of the later
// slots are declared only as far as those slots need them).
#ifndef DRAWAPI_H
#define DRAWAPI_H

#include "OrbiterAPI.h"

enum FontStyle {
    FONT_NORMAL = 0,
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_UNDERLINE = 4
};

// A mesh and a polyline of the graphics client: opaque to a plug-in.
typedef void* MESHHANDLE;
typedef void* HPOLY;

namespace oapi {

// A point of the Sketchpad's integer coordinates (pixels, y down).
union IVECTOR2 {
    long data[2];
    struct {
        long x, y;
    };
};

// The float vectors and the matrix of the graphics client's later slots.
struct FVECTOR2 {
    float x, y;
};

union FVECTOR3 {
    float data[3];
    struct {
        float x, y, z;
    };
};

union FVECTOR4 {
    float data[4];
    struct {
        float x, y, z, w;
    };
    struct {
        float r, g, b, a;
    };
};

union FMATRIX4 {
    float data[16];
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
    Font(int height, bool prop, const char* face, FontStyle style, int orientation);

public:
    virtual ~Font();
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
    struct skpRegion;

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

protected:
    SURFHANDLE surf;
};

}  // namespace oapi

// A font of `height` pixels; the caller releases it with oapiReleaseFont.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style, int orientation);
// The older form, without the orientation.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, char* face, FontStyle style = FONT_NORMAL);
OAPIFUNC void oapiReleaseFont(oapi::Font* font);
// A pen (style 0 invisible, 1 solid, 2 dashed) and a brush; their caller
// releases them.
OAPIFUNC oapi::Pen* oapiCreatePen(int style, int width, DWORD col);
OAPIFUNC void oapiReleasePen(oapi::Pen* pen);
OAPIFUNC oapi::Brush* oapiCreateBrush(DWORD col);
OAPIFUNC void oapiReleaseBrush(oapi::Brush* brush);
// A Sketchpad on a surface, until oapiReleaseSketchpad.
OAPIFUNC oapi::Sketchpad* oapiGetSketchpad(SURFHANDLE surf);
OAPIFUNC void oapiReleaseSketchpad(oapi::Sketchpad* skp);

#endif
