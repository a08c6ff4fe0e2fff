// Our declaration of the host's drawing interface: fonts and the Sketchpad that an
// MFD draws its page on. The host implements the Sketchpad; a plug-in calls its
// virtual functions, so every slot up to the last one called here (Text) stands
// at the host's index.
#ifndef DRAWAPI_H
#define DRAWAPI_H

#include "OrbiterAPI.h"

enum FontStyle {
    FONT_NORMAL = 0,
    FONT_BOLD = 1,
    FONT_ITALIC = 2,
    FONT_UNDERLINE = 4
};

namespace oapi {

// The base of the host's fonts, pens and brushes.
class OAPIFUNC DrawingTool {
public:
    DrawingTool();
    virtual ~DrawingTool();
};

// Fonts, pens and brushes are the host's own types behind these, made by
// oapiCreateFont, oapiCreatePen and oapiCreateBrush: only the host constructs
// them, with the simulator's parameters.
class OAPIFUNC Font : public DrawingTool {
public:
    virtual ~Font();

protected:
    Font(int height, bool prop, const char* face, FontStyle style, int orientation);
};

class OAPIFUNC Pen : public DrawingTool {
public:
    virtual ~Pen();

protected:
    Pen(int style, int width, DWORD col);
};

class OAPIFUNC Brush : public DrawingTool {
public:
    virtual ~Brush();

protected:
    Brush(DWORD col);
};

// A drawing surface. The host hands one to MFD2::Update for the duration of the call.
class OAPIFUNC Sketchpad {
public:
    enum TAlign_horizontal { LEFT, CENTER, RIGHT };
    enum TAlign_vertical { TOP, BASELINE, BOTTOM };
    enum BkgMode { BK_TRANSPARENT, BK_OPAQUE };

    Sketchpad(SURFHANDLE s);
    virtual ~Sketchpad();                                                          // 0
    // Selects a font for the following texts; returns the one selected before.
    virtual Font* SetFont(Font* font);                                             // 1
    virtual Pen* SetPen(Pen* pen);                                                 // 2
    virtual Brush* SetBrush(Brush* brush);                                         // 3
    // Which point of a text the (x, y) of Text names.
    virtual void SetTextAlign(TAlign_horizontal tah = LEFT, TAlign_vertical tav = TOP);   // 4
    // Colour of the following texts, 0x00BBGGRR; returns the previous colour.
    virtual DWORD SetTextColor(DWORD col);                                         // 5
    virtual DWORD SetBackgroundColor(DWORD col);                                   // 6
    virtual void SetBackgroundMode(BkgMode mode);                                  // 7
    virtual DWORD GetCharSize();                                                   // 8
    virtual DWORD GetTextWidth(const char* str, int len = 0);                      // 9
    virtual void SetOrigin(int x, int y);                                          // 10
    virtual void GetOrigin(int* x, int* y) const;                                  // 11
    // Draws len characters of str at (x, y); str need not be zero-terminated.
    virtual bool Text(int x, int y, const char* str, int len);                     // 12
    // (The host's further drawing slots follow; nothing here calls them.)

protected:
    SURFHANDLE surf;
};

}  // namespace oapi

// A font of `height` pixels; the caller releases it with oapiReleaseFont.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style, int orientation);
// The older form, without the orientation.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, char* face, FontStyle style = FONT_NORMAL);
OAPIFUNC void oapiReleaseFont(oapi::Font* font);

#endif
