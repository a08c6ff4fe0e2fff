// Fonts and the recording Sketchpad of the stand-in host.
#ifndef VARX_HOST_DRAWING_H
#define VARX_HOST_DRAWING_H

#include "hostapp.h"

#include <string>
#include <vector>

namespace simhost {

constexpr DWORD kDefaultTextColour = 0x00FF00;   // the MFD green
constexpr DWORD kTitleColour = 0x00FF00;
constexpr const char* kDefaultFontFace = "Courier New";

class HostFont : public oapi::Font {
public:
    HostFont(int height, bool proportional, const char* face);
    ~HostFont() override;

    const int height;
    const bool proportional;
    const std::string face;
};

// A Sketchpad that draws nothing and records every text with the font, colour and
// alignment in force. It starts with `defaultFont` (owned by the caller), the MFD
// green, and left/top alignment.
class RecordingSketchpad : public oapi::Sketchpad {
public:
    explicit RecordingSketchpad(oapi::Font* defaultFont);

    oapi::Font* SetFont(oapi::Font* font) override;
    DWORD SetTextColor(DWORD col) override;
    void SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav) override;
    bool Text(int x, int y, const char* str, int len) override;

    std::vector<DrawnText> texts;

private:
    oapi::Font* defaultFont_;
    oapi::Font* font_;
    DWORD colour_ = kDefaultTextColour;
    TAlign_horizontal alignH_ = LEFT;
    TAlign_vertical alignV_ = TOP;
};

// The default MFD font's character cell for a display of that size.
struct CharCell {
    unsigned width, height;
};
CharCell DefaultCharCell(unsigned displayWidth, unsigned displayHeight);

}  // namespace simhost

#endif
