// Fonts and drawing of the stand-in host.
//
// Fonts made for modules are counted from oapiCreateFont to oapiReleaseFont, so a
// module that leaks one shows in LiveFonts; a font released twice, or one the
// host never made, is refused rather than freed again. Nothing is rendered: a
// redraw only records its texts, which tests read and the runner renders.
#include "drawing.h"

#include <cstring>
#include <set>

namespace oapi {

Font::Font() = default;
Font::~Font() = default;

Sketchpad::Sketchpad(SURFHANDLE s) : surf(s) {}
Sketchpad::~Sketchpad() = default;
Font* Sketchpad::SetFont(Font*) { return nullptr; }
DWORD Sketchpad::SetTextColor(DWORD) { return 0; }
void Sketchpad::SetTextAlign(TAlign_horizontal, TAlign_vertical) {}
bool Sketchpad::Text(int, int, const char*, int) { return false; }

}  // namespace oapi

namespace simhost {
namespace {

std::set<oapi::Font*>& ModuleFonts() {
    static auto* fonts = new std::set<oapi::Font*>;
    return *fonts;
}

}  // namespace

HostFont::HostFont(int h, bool prop, const char* f) : height(h), proportional(prop), face(f ? f : "") {}
HostFont::~HostFont() = default;

RecordingSketchpad::RecordingSketchpad(oapi::Font* defaultFont)
    : Sketchpad(nullptr), defaultFont_(defaultFont), font_(defaultFont) {}

oapi::Font* RecordingSketchpad::SetFont(oapi::Font* font) {
    oapi::Font* previous = font_;
    font_ = font != nullptr ? font : defaultFont_;
    return previous;
}

DWORD RecordingSketchpad::SetTextColor(DWORD col) {
    DWORD previous = colour_;
    colour_ = col;
    return previous;
}

void RecordingSketchpad::SetTextAlign(TAlign_horizontal tah, TAlign_vertical tav) {
    alignH_ = tah;
    alignV_ = tav;
}

bool RecordingSketchpad::Text(int x, int y, const char* str, int len) {
    if (str == nullptr || len < 0) return false;
    DrawnText t{x, y, colour_, "", 0, false, alignH_, alignV_, std::string(str, static_cast<std::size_t>(len))};
    if (auto* f = dynamic_cast<HostFont*>(font_)) {
        t.fontFace = f->face;
        t.fontHeight = f->height;
        t.proportional = f->proportional;
    }
    texts.push_back(std::move(t));
    return true;
}

CharCell DefaultCharCell(unsigned displayWidth, unsigned displayHeight) {
    unsigned height = displayHeight / 20;
    if (height == 0) height = 1;
    unsigned width = height * 3 / 5;
    if (width == 0) width = 1;
    (void)displayWidth;   // the default font scales with the height only
    return {width, height};
}

int LiveFonts() { return static_cast<int>(ModuleFonts().size()); }

}  // namespace simhost

using namespace simhost;

oapi::Font* oapiCreateFont(int height, bool prop, const char* face, FontStyle, int) {
    auto* font = new HostFont(height, prop, face);
    ModuleFonts().insert(font);
    return font;
}

bool oapiReleaseFont(oapi::Font* font) {
    if (font == nullptr || ModuleFonts().erase(font) == 0) return false;
    delete font;
    return true;
}
