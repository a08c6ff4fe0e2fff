// The runner's MFD pictures, read back: each has the display's size with the
// button strips beside it, and shows what the MFD drew, in its colours.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Picture {
    unsigned width = 0, height = 0;
    std::vector<unsigned char> rgb;

    const unsigned char* At(unsigned x, unsigned y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    // Pixels of about that colour (glyph cores; their edges blend into the
    // background) in the columns [left, right).
    int Count(unsigned left, unsigned right, int r, int g, int b) const {
        auto near = [](int a, int c) { return a - c < 40 && c - a < 40; };
        int n = 0;
        for (unsigned y = 0; y < height; ++y)
            for (unsigned x = left; x < right; ++x) {
                const unsigned char* p = At(x, y);
                n += near(p[0], r) && near(p[1], g) && near(p[2], b);
            }
        return n;
    }
};

bool ReadPng(const std::string& path, Picture* picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    picture->width = image.width;
    picture->height = image.height;
    picture->rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, picture->rgb.data(), 0, nullptr) != 0;
}

class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/varx-picture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    // Runs the script in the test's directory; the runner's exit status.
    int Run(const std::string& script) {
        std::ofstream(dir_ + "/s.vxs") << script;
        const std::string command = std::string("'") + VARX_RUNNER + "' --log '" + dir_ + "/Orbiter.log' --out '" +
                                    dir_ + "' '" + dir_ + "/s.vxs' > /dev/null";
        return std::system(command.c_str());
    }

    std::string dir_;
};

// The monitor's page in Data mode on displays of two shapes: the white entry
// lines, the pale cyan keys and the pink values must all be there.
TEST_F(PictureTest, EachDisplayIsPicturedAtItsSizeWithItsTexts) {
    ASSERT_EQ(Run("vessel GL-01\n"
                  "load Modules/Plugin/VarnexMFD.dll\n"
                  "put ModA Throttle double 0.5 GL-01\n"
                  "put ModA Mode text orbit GL-01\n"
                  "start\n"
                  "mfd open GL-01 left\n"
                  "mfd open GL-01 right 400 240\n"
                  "step 0.1\n"
                  "mfd key GL-01 left M\nmfd key GL-01 left M\n"
                  "mfd key GL-01 right M\nmfd key GL-01 right M\n"
                  "mfd png GL-01 left square.png\n"
                  "mfd png GL-01 right wide.png\n"),
              0);

    struct Case {
        const char* file;
        unsigned width, height;
    };
    for (const Case c : {Case{"square.png", 300, 300}, Case{"wide.png", 400, 240}}) {
        SCOPED_TRACE(c.file);
        Picture p;
        ASSERT_TRUE(ReadPng(dir_ + "/" + c.file, &p));
        const unsigned strip = c.height / 5;
        EXPECT_EQ(p.height, c.height);
        EXPECT_EQ(p.width, c.width + 2 * strip);

        const unsigned left = strip, right = strip + c.width;
        EXPECT_GT(p.Count(left, right, 0xFF, 0xFF, 0xFF), 20) << "white entry lines";
        EXPECT_GT(p.Count(left, right, 120, 219, 226), 20) << "pale cyan keys";
        EXPECT_GT(p.Count(left, right, 255, 29, 206), 20) << "pink values";
        EXPECT_GT(p.Count(left, right, 224, 224, 224), 20) << "the light grey title and version line";
        const unsigned char* corner = p.At(right - 2, c.height - 2);
        EXPECT_LT(corner[0] + corner[1] + corner[2], 60) << "a dark display";

        // The strip left of the display carries the five labels, light on grey.
        int light = 0;
        for (unsigned y = 0; y < p.height; ++y)
            for (unsigned x = 0; x < strip; ++x) light += p.At(x, y)[0] > 200;
        EXPECT_GT(light, 50) << "button labels";
    }
}

// Displays from 1 by 1 up: buttons and labels that reach past a small picture's
// edges are cut there (the sanitizer run catches a write outside the canvas).
TEST_F(PictureTest, EveryDisplaySizeStaysInsideItsPicture) {
    std::string script = "vessel GL-01\nload Modules/Plugin/VarnexMFD.dll\nstart\n";
    const unsigned sizes[][2] = {{1, 1}, {7, 3}, {300, 3}, {11, 11}, {3, 300}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        script += "mfd open GL-01 left " + std::to_string(size[0]) + " " + std::to_string(size[1]) + "\n" +
                  "mfd png GL-01 left " + name + ".png\n";
    }
    ASSERT_EQ(Run(script), 0);
    for (const auto& size : sizes) {
        Picture p;
        const std::string name = std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
        ASSERT_TRUE(ReadPng(dir_ + "/" + name, &p)) << name;
        EXPECT_EQ(p.height, size[1]) << name;
        EXPECT_EQ(p.width, size[0] + 2 * (size[1] / 5)) << name;
    }
}

// The shapes of the test plug-in's Shapes page (tests/scenarios/shapes_mfd.cpp)
// at their places on the display, in their pens' and brushes' colours: lines,
// outlines and fills, and nothing where a shape leaves the display dark.
TEST_F(PictureTest, ShapesAreDrawnWithTheirPensAndBrushes) {
    ASSERT_EQ(Run("vessel GL-01\nfocus GL-01\nload Modules/Plugin/ShapesMFD.dll\nstart\n"
                  "mfd mode GL-01 left Shapes\nmfd png GL-01 left shapes.png\n"),
              0);
    Picture p;
    ASSERT_TRUE(ReadPng(dir_ + "/shapes.png", &p));
    ASSERT_EQ(p.width, 300u + 2 * 60u);
    const unsigned left = 300 / 5;   // the display starts after the left strip

    struct Case {
        unsigned x, y;   // on the display
        unsigned char r, g, b;
        const char* what;
    };
    const Case cases[] = {
        {2, 2, 0xFF, 0xFF, 0x00, "the yellow pixel"},
        {50, 40, 0xFF, 0x00, 0x00, "the red line, two pixels wide"},
        {50, 41, 0xFF, 0x00, 0x00, "the red line's second row"},
        {35, 70, 0xFF, 0x00, 0x00, "the red line drawn by MoveTo and LineTo"},
        {150, 65, 0x00, 0x00, 0xFF, "the blue fill of the rectangle"},
        {120, 65, 0xFF, 0x00, 0x00, "its red outline"},
        {230, 65, 0x00, 0x00, 0xFF, "the blue ellipse, drawn without a pen"},
        {202, 42, 6, 10, 8, "the ellipse's box outside it stays dark"},
        {60, 150, 0xFF, 0xFF, 0x00, "the yellow triangle's base, in MFD2's default pen"},
        {60, 135, 6, 10, 8, "the triangle, drawn without a brush, stays dark inside"},
        {240, 130, 0x80, 0x80, 0x80, "the grey rectangle of an invisible pen"},
        {220, 130, 0x80, 0x80, 0x80, "whose edge is grey too"},
        {10, 170, 0x00, 0xA0, 0x00, "the dim green outline, moved by the origin"},
        {25, 180, 0x80, 0x80, 0x80, "filled in the brush still in force"},
        {5, 20, 6, 10, 8, "the line drawn with no pen is not drawn"},
    };
    for (const Case& c : cases) {
        const unsigned char* px = p.At(left + c.x, c.y);
        EXPECT_TRUE(px[0] == c.r && px[1] == c.g && px[2] == c.b)
            << c.what << " at " << c.x << "," << c.y << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
    }

    // The dashed white polyline: drawn pixels and gaps along its first leg.
    int white = 0, dark = 0;
    for (unsigned y = 112; y < 148; ++y)
        for (unsigned x = 120; x < 152; ++x) {
            const unsigned char* px = p.At(left + x, y);
            white += px[0] == 0xFF && px[1] == 0xFF && px[2] == 0xFF;
        }
    for (unsigned step = 0; step < 30; ++step) {
        // Along the leg from (120, 150) to (150, 110): x = 120 + 3/4 of the way down.
        const unsigned y = 149 - step, x = 120 + (150 - y) * 3 / 4;
        const unsigned char* px = p.At(left + x, y);
        dark += px[0] < 40 && px[1] < 40 && px[2] < 40;
    }
    EXPECT_GT(white, 15) << "the dashes";
    EXPECT_GT(dark, 3) << "the gaps between them";
}

// Shapes that reach past small displays are cut at their edges (the sanitizer
// run catches a write outside the canvas).
TEST_F(PictureTest, ShapesStayInsideEveryDisplay) {
    std::string script = "vessel GL-01\nfocus GL-01\nload Modules/Plugin/ShapesMFD.dll\nstart\n";
    const unsigned sizes[][2] = {{1, 1}, {7, 3}, {300, 3}, {3, 300}, {101, 61}};
    for (const auto& size : sizes) {
        const std::string name = std::to_string(size[0]) + "x" + std::to_string(size[1]);
        script += "mfd open GL-01 left " + std::to_string(size[0]) + " " + std::to_string(size[1]) +
                  "\nmfd mode GL-01 left Shapes\nmfd png GL-01 left " + name + ".png\n";
    }
    ASSERT_EQ(Run(script), 0);
    for (const auto& size : sizes) {
        Picture p;
        const std::string name = std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".png";
        ASSERT_TRUE(ReadPng(dir_ + "/" + name, &p)) << name;
        EXPECT_EQ(p.width, size[0] + 2 * (size[1] / 5)) << name;
    }
}

// A picture's folders are made; a picture that cannot be written leaves what
// stood under its name.
TEST_F(PictureTest, PicturesMakeTheirFoldersAndAFailedOneLeavesTheOldFile) {
    const std::string opened = "vessel GL-01\nload Modules/Plugin/VarnexMFD.dll\nstart\nmfd open GL-01 left\n";
    ASSERT_EQ(Run(opened + "mfd png GL-01 left pages/first/page.png\n"), 0);
    Picture p;
    EXPECT_TRUE(ReadPng(dir_ + "/pages/first/page.png", &p));

    std::ofstream(dir_ + "/kept.png") << "old";
    ASSERT_EQ(std::system(("mkdir '" + dir_ + "/kept.png.partial'").c_str()), 0);   // where it would be written
    EXPECT_NE(Run(opened + "mfd png GL-01 left kept.png\n"), 0);
    std::ifstream kept(dir_ + "/kept.png");
    std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old");
}

}  // namespace

// The older MFDs of tests/scenarios/gdi_mfd.cpp, drawn with the GDI: Gauges'
// shapes in their GDI pens and brushes, and Graphs' plots in their colours
// inside their boxes.
TEST_F(PictureTest, GdiMfdsArePicturedAsTheyDrewOnTheirDeviceContext) {
    ASSERT_EQ(Run("vessel GL-01\nfocus GL-01\nload Modules/Plugin/GdiMFD.dll\nstart\n"
                  "mfd mode GL-01 left Gauges\nmfd png GL-01 left gauges.png\n"
                  "mfd mode GL-01 left Graphs\nmfd png GL-01 left graphs.png\n"),
              0);
    Picture gauges, graphs;
    ASSERT_TRUE(ReadPng(dir_ + "/gauges.png", &gauges));
    ASSERT_TRUE(ReadPng(dir_ + "/graphs.png", &graphs));
    const unsigned left = 300 / 5;

    struct Case {
        const Picture* picture;
        unsigned x, y;   // on the display
        unsigned char r, g, b;
        const char* what;
    };
    const Case cases[] = {
        {&gauges, 50, 100, 0xFF, 0x00, 0x00, "the red pen's line, by MoveToEx and LineTo"},
        {&gauges, 150, 120, 0x00, 0x00, 0xFF, "the blue brush's fill"},
        {&gauges, 120, 120, 0xFF, 0x00, 0x00, "its outline in the red pen"},
        {&gauges, 230, 120, 0x00, 0x00, 0xFF, "the ellipse of the NULL_PEN"},
        {&gauges, 60, 190, 0xFF, 0xFF, 0x00, "the triangle's base in SelectDefaultPen's yellow"},
        {&gauges, 60, 175, 6, 10, 8, "inside it the NULL_BRUSH leaves the display dark"},
        {&gauges, 240, 170, 0x80, 0x80, 0x80, "the GRAY_BRUSH's fill"},
        {&gauges, 2, 2, 0x00, 0xFF, 0xFF, "SetPixel's cyan"},
        {&graphs, 54, 90, 0x00, 0xA0, 0x00, "the first graph's box, in the dim green"},
        {&graphs, 282, 52, 0x00, 0xFF, 0x00, "the climb's last point, in the green of col 0"},
        {&graphs, 54, 93, 0xFF, 0xFF, 0x00, "the speed's first point, in the yellow of col 1"},
        {&graphs, 152, 270, 0xFF, 0x00, 0x00, "the ring's least value, in the red of col 3"},
    };
    for (const Case& c : cases) {
        const unsigned char* px = c.picture->At(left + c.x, c.y);
        EXPECT_TRUE(px[0] == c.r && px[1] == c.g && px[2] == c.b)
            << c.what << " at " << c.x << "," << c.y << ": " << int(px[0]) << " " << int(px[1]) << " " << int(px[2]);
    }
}
