// Pictures of a redraw (mfd_picture.h), rendered with FreeType into a PNG.
#include "mfd_picture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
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
    // In 64 bits, where no coordinate a module gives overflows.
    void Draw(Canvas& canvas, const std::string& text, long long x, long long y, int cellHeight, Rgb colour,
              oapi::Sketchpad::TAlign_horizontal alignH, oapi::Sketchpad::TAlign_vertical alignV, Rect clip) {
        if (text.empty() || cellHeight <= 0) return;
        FT_Size_RequestRec request{FT_SIZE_REQUEST_TYPE_REAL_DIM, 0, static_cast<FT_Long>(cellHeight) * 64, 0, 0};
        if (FT_Request_Size(face_, &request) != 0) return;
        const long ascender = face_->size->metrics.ascender;     // 26.6 fixed point
        const long descender = face_->size->metrics.descender;   // below 0

        long width = 0;
        for (unsigned char c : text)
            if (FT_Load_Char(face_, c, FT_LOAD_DEFAULT) == 0) width += face_->glyph->advance.x;
        long long pen = x * 64;
        if (alignH == oapi::Sketchpad::CENTER) pen -= width / 2;
        if (alignH == oapi::Sketchpad::RIGHT) pen -= width;
        long long baseline = y * 64;
        if (alignV == oapi::Sketchpad::TOP) baseline += ascender;
        if (alignV == oapi::Sketchpad::BOTTOM) baseline += descender;

        for (unsigned char c : text) {
            if (FT_Load_Char(face_, c, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot g = face_->glyph;
            const long long left = ((pen + 32) >> 6) + g->bitmap_left;
            const long long top = ((baseline + 32) >> 6) - g->bitmap_top;
            for (unsigned row = 0; row < g->bitmap.rows; ++row)
                for (unsigned col = 0; col < g->bitmap.width; ++col) {
                    const long long px = left + col, py = top + row;
                    if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) continue;
                    const unsigned coverage = g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col];
                    if (coverage > 0) canvas.Blend(static_cast<int>(px), static_cast<int>(py), colour, coverage);
                }
            pen += g->advance.x;
        }
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// The shapes of a redraw on the display, in the display's coordinates, cut at
// its edges as the display's edge would cut them. Lines take the pen's width
// (a square of it at each point) and its dashes; a fill covers the pixels
// whose centres lie inside the shape (polygons by the even-odd rule, as the
// simulator's default fill mode); outlines lie inside the box of a rectangle
// or an ellipse.
class ShapePainter {
public:
    ShapePainter(Canvas& canvas, Rect display) : canvas_(canvas), display_(display) {}

    void Draw(const simhost::DrawnShape& s) {
        using simhost::DrawnShape;
        const auto& p = s.points;
        switch (s.kind) {
        case DrawnShape::kPixel:
            Plot(p[0].x, p[0].y, FromSketchpad(s.pixelColour));
            break;
        case DrawnShape::kLine:
            if (s.pen && p.size() >= 2) Segment(p[0], p[1], *s.pen);
            break;
        case DrawnShape::kPolyline:
            for (std::size_t i = 1; s.pen && i < p.size(); ++i) Segment(p[i - 1], p[i], *s.pen);
            break;
        case DrawnShape::kPolygon:
            if (s.brush) FillPolygon(p, FromSketchpad(*s.brush));
            for (std::size_t i = 0; s.pen && p.size() > 1 && i < p.size(); ++i)
                Segment(p[i], p[(i + 1) % p.size()], *s.pen);
            break;
        case DrawnShape::kRectangle:
            if (p.size() >= 2) Rectangle(p[0], p[1], s);
            break;
        case DrawnShape::kEllipse:
            if (p.size() >= 2) Ellipse(p[0], p[1], s);
            break;
        }
    }

private:
    using Point = simhost::DrawnShape::Point;
    long Width() const { return display_.right - display_.left; }
    long Height() const { return display_.bottom - display_.top; }

    void Plot(long x, long y, Rgb c) {
        if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
        canvas_.Blend(display_.left + static_cast<int>(x), display_.top + static_cast<int>(y), c, 255);
    }
    // Pixels [x0, x1) of row y.
    void Span(long y, long x0, long x1, Rgb c) {
        for (long x = std::max(x0, 0L); x < std::min(x1, Width()); ++x) Plot(x, y, c);
    }
    void Dot(long x, long y, int width, Rgb c) {
        const long from = -(width - 1) / 2;
        for (long dy = from; dy < from + width; ++dy) Span(y + dy, x + from, x + from + width, c);
    }
    static int PenWidth(const simhost::DrawnPen& pen) { return std::max(1, std::min(pen.width, 64)); }

    // Bresenham's line from a to b, both ends drawn, first cut to the display
    // widened by the pen (so that far-off ends cost nothing).
    void Segment(Point a, Point b, const simhost::DrawnPen& pen) {
        const int width = PenWidth(pen);
        double x0 = static_cast<double>(a.x), y0 = static_cast<double>(a.y);
        double x1 = static_cast<double>(b.x), y1 = static_cast<double>(b.y);
        if (!Clip(&x0, &y0, &x1, &y1, -width, -width, Width() + width, Height() + width)) return;
        long x = std::lround(x0), y = std::lround(y0);
        const long xEnd = std::lround(x1), yEnd = std::lround(y1);
        const long dx = std::labs(xEnd - x), dy = -std::labs(yEnd - y);
        const long sx = x < xEnd ? 1 : -1, sy = y < yEnd ? 1 : -1;
        long error = dx + dy;
        const Rgb c = FromSketchpad(pen.colour);
        for (long step = 0;; ++step) {
            // Dashes: six pixels drawn, three left out.
            if (pen.style != 2 || step % 9 < 6) Dot(x, y, width, c);
            if (x == xEnd && y == yEnd) break;
            const long e2 = 2 * error;
            if (e2 >= dy) {
                error += dy;
                x += sx;
            }
            if (e2 <= dx) {
                error += dx;
                y += sy;
            }
        }
    }

    // Liang and Barsky's cut of a segment to a box; false when nothing is left.
    static bool Clip(double* x0, double* y0, double* x1, double* y1, double left, double top, double right,
                     double bottom) {
        const double dx = *x1 - *x0, dy = *y1 - *y0;
        double from = 0, to = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {*x0 - left, right - *x0, *y0 - top, bottom - *y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0) return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0) from = std::max(from, t);
            if (p[i] > 0) to = std::min(to, t);
        }
        if (from > to) return false;
        const double ax = *x0, ay = *y0;
        *x0 = ax + from * dx;
        *y0 = ay + from * dy;
        *x1 = ax + to * dx;
        *y1 = ay + to * dy;
        return true;
    }

    // The box [left, right) x [top, bottom) of two corners in either order, cut to the display.
    struct Box {
        long left, top, right, bottom;
    };
    Box BoxOf(Point a, Point b) const {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }

    void Rectangle(Point a, Point b, const simhost::DrawnShape& s) {
        const Box box = BoxOf(a, b);
        const long top = std::max(box.top, 0L), bottom = std::min(box.bottom, Height());
        if (s.brush)
            for (long y = top; y < bottom; ++y) Span(y, box.left, box.right, FromSketchpad(*s.brush));
        if (!s.pen) return;
        const long w = PenWidth(*s.pen);
        const Rgb c = FromSketchpad(s.pen->colour);
        for (long y = top; y < bottom; ++y) {
            if (y < box.top + w || y >= box.bottom - w) {
                Span(y, box.left, box.right, c);
            } else {
                Span(y, box.left, std::min(box.left + w, box.right), c);
                Span(y, std::max(box.right - w, box.left), box.right, c);
            }
        }
    }

    // The pixels of row y whose centres lie inside the ellipse of centre (cx,
    // cy) and radii rx, ry: [*x0, *x1); false when none.
    static bool EllipseRow(double cx, double cy, double rx, double ry, long y, long* x0, long* x1) {
        if (rx <= 0 || ry <= 0) return false;
        const double v = (static_cast<double>(y) + 0.5 - cy) / ry;
        if (v * v > 1) return false;
        const double half = rx * std::sqrt(1 - v * v);
        *x0 = static_cast<long>(std::ceil(cx - half - 0.5));
        *x1 = static_cast<long>(std::floor(cx + half - 0.5)) + 1;
        return *x0 < *x1;
    }

    void Ellipse(Point a, Point b, const simhost::DrawnShape& s) {
        const Box box = BoxOf(a, b);
        const double cx = (static_cast<double>(box.left) + static_cast<double>(box.right)) / 2;
        const double cy = (static_cast<double>(box.top) + static_cast<double>(box.bottom)) / 2;
        const double rx = (static_cast<double>(box.right) - static_cast<double>(box.left)) / 2;
        const double ry = (static_cast<double>(box.bottom) - static_cast<double>(box.top)) / 2;
        const double w = s.pen ? PenWidth(*s.pen) : 0;
        for (long y = std::max(box.top, 0L); y < std::min(box.bottom, Height()); ++y) {
            long x0, x1;
            if (!EllipseRow(cx, cy, rx, ry, y, &x0, &x1)) continue;
            if (s.brush) Span(y, x0, x1, FromSketchpad(*s.brush));
            if (!s.pen) continue;
            const Rgb c = FromSketchpad(s.pen->colour);
            long in0, in1;
            if (EllipseRow(cx, cy, rx - w, ry - w, y, &in0, &in1)) {
                Span(y, x0, in0, c);
                Span(y, in1, x1, c);
            } else {
                Span(y, x0, x1, c);
            }
        }
    }

    void FillPolygon(const std::vector<Point>& p, Rgb c) {
        if (p.size() < 3) return;
        long top = p[0].y, bottom = p[0].y;
        for (const Point& q : p) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        std::vector<double> crossings;
        for (long y = std::max(top, 0L); y < std::min(bottom, Height()); ++y) {
            const double yc = static_cast<double>(y) + 0.5;
            crossings.clear();
            for (std::size_t i = 0; i < p.size(); ++i) {
                const Point& a = p[i];
                const Point& b = p[(i + 1) % p.size()];
                const double ay = static_cast<double>(a.y), by = static_cast<double>(b.y);
                if ((ay <= yc && yc < by) || (by <= yc && yc < ay))
                    crossings.push_back(static_cast<double>(a.x) +
                                        (yc - ay) * (static_cast<double>(b.x) - static_cast<double>(a.x)) / (by - ay));
            }
            std::sort(crossings.begin(), crossings.end());
            for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
                const double from = std::max(crossings[i], -1.0), to = std::min(crossings[i + 1], Width() + 1.0);
                Span(y, static_cast<long>(std::ceil(from - 0.5)), static_cast<long>(std::ceil(to - 0.5)), c);
            }
        }
    }

    Canvas& canvas_;
    Rect display_;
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
    // Texts and shapes in their draw order: what came later covers what came before.
    ShapePainter shapes(canvas, display);
    auto shape = frame.shapes.begin();
    for (std::size_t i = 0; i <= frame.texts.size(); ++i) {
        for (; shape != frame.shapes.end() && shape->textsBefore <= i; ++shape) shapes.Draw(*shape);
        if (i == frame.texts.size()) break;
        const simhost::DrawnText& t = frame.texts[i];
        // A text in the host's default font carries no height of its own.
        const int height = t.fontHeight > 0 ? std::min<int>(t.fontHeight, static_cast<int>(frame.height))
                                            : static_cast<int>(frame.charHeight);
        painter.Draw(canvas, t.text, static_cast<long long>(display.left) + t.x, t.y, height, FromSketchpad(t.colour), t.alignH, t.alignV,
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
