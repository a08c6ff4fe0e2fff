// Fonts and drawing of the stand-in host.
//
// Fonts made for modules are counted from oapiCreateFont to oapiReleaseFont, so a
// module that leaks one shows in LiveFonts; a font released twice, or one the
// host never made, is refused rather than freed again. Nothing is rendered: a
// redraw only records its texts (the recording Sketchpad of sdk_plugin_side.cpp
// hands each one here), which tests read and the runner renders.
#include "drawing.h"
#include "plugin_abi.h"

#include <set>

namespace simhost {
namespace {

std::set<const oapi::Font*>& ModuleFonts() {
    static auto* fonts = new std::set<const oapi::Font*>;
    return *fonts;
}

}  // namespace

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

extern "C" void SimhostFontMade(oapi::Font* font) { ModuleFonts().insert(font); }
extern "C" bool SimhostFontReleased(oapi::Font* font) { return font != nullptr && ModuleFonts().erase(font) != 0; }
extern "C" bool SimhostFontKnown(const oapi::Font* font) { return ModuleFonts().count(font) != 0; }

extern "C" void SimhostRecordText(void* frame, const SimhostText* t) {
    auto* f = static_cast<MfdFrame*>(frame);
    f->texts.push_back({t->x, t->y, t->colour, t->fontFace, t->fontHeight, t->proportional,
                        static_cast<oapi::Sketchpad::TAlign_horizontal>(t->alignH),
                        static_cast<oapi::Sketchpad::TAlign_vertical>(t->alignV),
                        std::string(t->text, static_cast<std::size_t>(t->length))});
}
