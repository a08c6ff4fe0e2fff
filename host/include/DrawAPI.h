// Our declaration of the host's drawing interface: fonts and the Sketchpad that an
// MFD draws its page on, as far as add-on modules here use them.
#ifndef DRAWAPI_H
#define DRAWAPI_H

#include "OrbiterAPI.h"

typedef void* SURFHANDLE;

// Font styles; the modules here use the normal one only.
typedef enum { FONT_NORMAL = 0 } FontStyle;

namespace oapi {

// A font made by oapiCreateFont; the host's own type behind it.
class OAPIFUNC Font {
public:
    virtual ~Font();

protected:
    Font();
};

// A drawing surface. The host hands one to MFD2::Update for the duration of the call.
class OAPIFUNC Sketchpad {
public:
    enum TAlign_horizontal { LEFT = 0, CENTER = 1, RIGHT = 2 };
    enum TAlign_vertical { TOP = 0, BASELINE = 1, BOTTOM = 2 };

    explicit Sketchpad(SURFHANDLE s);
    virtual ~Sketchpad();

    // Selects a font for the following texts; returns the one selected before.
    virtual Font* SetFont(Font* font);
    // Colour of the following texts, 0x00BBGGRR; returns the previous colour.
    virtual DWORD SetTextColor(DWORD col);
    // Which point of a text (x, y) of Text names.
    virtual void SetTextAlign(TAlign_horizontal tah = LEFT, TAlign_vertical tav = TOP);
    // Draws len characters of str at (x, y); str need not be zero-terminated.
    virtual bool Text(int x, int y, const char* str, int len);

protected:
    SURFHANDLE surf;
};

}  // namespace oapi

// A font of `height` pixels; the caller releases it with oapiReleaseFont.
OAPIFUNC oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle style = FONT_NORMAL,
                                    int orientation = 0);
OAPIFUNC bool oapiReleaseFont(oapi::Font* font);

#endif
