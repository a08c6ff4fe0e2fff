// Pictures of a redraw (mfd_picture.h), rendered with FreeType into a PNG.
#include "mfd_picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

const char kMonoFont[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb kDisplay{6, 10, 8};          // the dark glass
constexpr Rgb kBezel{38, 38, 40};
constexpr Rgb kButton{74, 74, 78};
constexpr Rgb kUnusedButton{56, 56, 60};
constexpr Rgb kLabel{224, 224, 224};

Rgb FromSketchpad(DWORD colour) {
    return {static_cast<unsigned char>(colour & 0xFF), static_cast<unsigned char>((colour >> 8) & 0xFF),
            static_cast<unsigned char>((colour >> 16) & 0xFF)};
}

struct Rect {
    int left, top, right, bottom;   // right and bottom exclusive
};

class Canvas {
public:
    Canvas(unsigned width, unsigned height, Rgb fill)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
        Fill({0, 0, static_cast<int>(width), static_cast<int>(height)}, fill);
    }
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    const unsigned char* Row(unsigned y) const { return &pixels_[static_cast<std::size_t>(y) * width_ * 3]; }

    void Fill(Rect r, Rgb c) {
        for (int y = std::max(r.top, 0); y < std::min(r.bottom, static_cast<int>(height_)); ++y)
            for (int x = std::max(r.left, 0); x < std::min(r.right, static_cast<int>(width_)); ++x) Blend(x, y, c, 255);
    }
    // Covers the pixel with c, by `coverage` out of 255; a pixel off the canvas is
    // none (the buttons and labels of a small display reach past its edges).
    void Blend(int x, int y, Rgb c, unsigned coverage) {
        if (x < 0 || y < 0 || x >= static_cast<int>(width_) || y >= static_cast<int>(height_)) return;
        unsigned char* p = &pixels_[(static_cast<std::size_t>(y) * width_ + static_cast<std::size_t>(x)) * 3];
        p[0] = static_cast<unsigned char>((c.r * coverage + p[0] * (255 - coverage)) / 255);
        p[1] = static_cast<unsigned char>((c.g * coverage + p[1] * (255 - coverage)) / 255);
        p[2] = static_cast<unsigned char>((c.b * coverage + p[2] * (255 - coverage)) / 255);
    }

private:
    unsigned width_, height_;
    std::vector<unsigned char> pixels_;
};

// One font face at one cell height at a time: the height is the distance from
// the top of the highest glyph to the bottom of the lowest (ascender plus
// descender), which is what the Sketchpad's font height means.
class TextPainter {
public:
    ~TextPainter() {
        if (face_ != nullptr) FT_Done_Face(face_);
        if (library_ != nullptr) FT_Done_FreeType(library_);
    }
    bool Open(std::string* error) {
        if (FT_Init_FreeType(&library_) != 0) {
            *error = "FreeType does not start";
            return false;
        }
        if (FT_New_Face(library_, kMonoFont, 0, &face_) != 0) {
            face_ = nullptr;
            *error = std::string("cannot open the font ") + kMonoFont + " (Debian's fonts-dejavu-core)";
            return false;
        }
        return true;
    }

    // Draws the bytes of text (read as Latin-1) with its point (x, y) placed by
    // the alignment, clipped to `clip`.
    void Draw(Canvas& canvas, const std::string& text, int x, int y, int cellHeight, Rgb colour,
              oapi::Sketchpad::TAlign_horizontal alignH, oapi::Sketchpad::TAlign_vertical alignV, Rect clip) {
        if (text.empty() || cellHeight <= 0) return;
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(cellHeight) * 64, 0, 0};
        if (FT_Request_Size(face_, &request) != 0) return;
        const long ascender = face_->size->metrics.ascender;     // 26.6 fixed point
        const long descender = face_->size->metrics.descender;   // below 0

        long width = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) width += face_->glyph->advance.x;
        long pen = static_cast<long>(x) * 64;
        if (alignH == oapi::Sketchpad::CENTER) pen -= width / 2;
        if (alignH == oapi::Sketchpad::RIGHT) pen -= width;
        long baseline = static_cast<long>(y) * 64;
        if (alignV == oapi::Sketchpad::TOP) baseline += ascender;
        if (alignV == oapi::Sketchpad::BOTTOM) baseline += descender;

        for (unsigned char c : text) {
            if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            const int left = static_cast<int>((pen + 32) >> 6) + g->bitmap_left;
            const int top = static_cast<int>((baseline + 32) >> 6) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
                    if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
                    const unsigned coverage = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    if (coverage > 0) canvas.Blend(px, py, colour, coverage);
                }
            pen += g->advance.x;
        }
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

struct PngFailure {
    char message[200];
};

void OnPngError(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "%s", message);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes the canvas; nothing here may need destruction between setjmp and the
// error handler's longjmp, so the rows are gathered first.
bool WritePng(const Canvas& canvas, FILE* file, std::string* error) {
    std::vector<png_bytep> rows(canvas.height());
    for (unsigned y = 0; y < canvas.height(); ++y) rows[y] = const_cast<png_bytep>(canvas.Row(y));
    PngFailure failure{};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        *error = "libpng does not start";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = std::string("libpng: ") + failure.message;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, canvas.width(), canvas.height(), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void DrawButtons(Canvas& canvas, TextPainter& painter, const std::vector<std::optional<std::string>>& labels,
                 unsigned displayWidth, unsigned height) {
    const int strip = static_cast<int>(ButtonStripWidth(height));
    const int pitch = static_cast<int>(height) / 6;                // six buttons a side
    const int buttonHeight = std::max(3, pitch * 7 / 10);
    const int buttonWidth = std::max(3, strip * 4 / 5);
    const int labelHeight = std::max(6, std::min(buttonHeight * 4 / 5, strip / 4));
    for (int b = 0; b < kMfdButtons; ++b) {
        const int side = b / 6, slot = b % 6;
        const int centreX = side == 0 ? strip / 2 : strip + static_cast<int>(displayWidth) + strip / 2;
        const int centreY = pitch * slot + pitch / 2;
        const Rect button{centreX - buttonWidth / 2, centreY - buttonHeight / 2, centreX + (buttonWidth + 1) / 2,
                          centreY + (buttonHeight + 1) / 2};
        const bool labelled = static_cast<std::size_t>(b) < labels.size() && labels[b].has_value();
        canvas.Fill(button, labelled ? kButton : kUnusedButton);
        if (labelled)
            painter.Draw(canvas, *labels[b], centreX, centreY + labelHeight / 2, labelHeight, kLabel,
                         oapi::Sketchpad::CENTER, oapi::Sketchpad::BOTTOM, button);
    }
}

}  // namespace

unsigned ButtonStripWidth(unsigned height) { return height / 5; }

bool WriteMfdPicture(const simhost::MfdFrame& frame, const std::vector<std::optional<std::string>>& labels,
                     const std::string& path, std::string* error) {
    if (frame.width == 0 || frame.height == 0) {
        *error = "the MFD has no display";
        return false;
    }
    TextPainter painter;
    if (!painter.Open(error)) return false;

    const unsigned strip = ButtonStripWidth(frame.height);
    Canvas canvas(frame.width + 2 * strip, frame.height, kBezel);
    const Rect display{static_cast<int>(strip), 0, static_cast<int>(strip + frame.width), static_cast<int>(frame.height)};
    canvas.Fill(display, kDisplay);
    for (const simhost::DrawnText& t : frame.texts) {
        // A text in the host's default font carries no height of its own.
        const int height = t.fontHeight > 0 ? std::min<int>(t.fontHeight, static_cast<int>(frame.height))
                                            : static_cast<int>(frame.charHeight);
        painter.Draw(canvas, t.text, display.left + t.x, t.y, height, FromSketchpad(t.colour), t.alignH, t.alignV,
                     display);
    }
    DrawButtons(canvas, painter, labels, frame.width, frame.height);

    // Written beside the file it replaces (through a link, beside the linked file)
    // and renamed over it only when whole, so a failed picture leaves what was there.
    std::error_code ec;
    std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    if (ec) target = path;
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    const std::string partial = target.string() + ".partial";
    FILE* file = std::fopen(partial.c_str(), "wb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    bool written = WritePng(canvas, file, error);
    if (std::fclose(file) != 0 && written) {
        written = false;
        *error = std::strerror(errno);
    }
    if (written && std::rename(partial.c_str(), target.string().c_str()) != 0) {
        written = false;
        *error = std::strerror(errno);
    }
    if (!written) std::remove(partial.c_str());
    return written;
}
