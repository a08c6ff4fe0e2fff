// MFDs drawn with the GDI, on either platform: the test plug-in's Gauges (an
// MFD with Update(HDC)) and Graphs (a GraphMFD), from tests/scenarios/gdi_mfd.cpp.
// What their device context was given must reach the drawing record the same
// on Linux (the kit's GDI) and on Windows (gdi32's metafile): each redraw is
// written as lines and held to one golden file, gdi_mfd_frames.txt.
#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Colour(DWORD bgr) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", static_cast<unsigned>(bgr & 0xFF),
                  static_cast<unsigned>((bgr >> 8) & 0xFF), static_cast<unsigned>((bgr >> 16) & 0xFF));
    return out;
}

std::string Shape(const simhost::DrawnShape& s) {
    static const char* const kinds[] = {"line", "rect", "ellipse", "polygon", "polyline", "pixel"};
    std::ostringstream out;
    out << kinds[s.kind];
    for (const auto& p : s.points) out << ' ' << p.x << ' ' << p.y;
    if (s.kind == simhost::DrawnShape::kPixel) {
        out << ' ' << Colour(s.pixelColour);
    } else {
        out << " pen " << (s.pen ? Colour(s.pen->colour) + " " + std::to_string(s.pen->width) + " " +
                                       std::to_string(s.pen->style)
                                 : "-");
        out << " brush " << (s.brush ? Colour(*s.brush) : "-");
    }
    return out.str();
}

// The frame's texts and shapes in the order they were drawn, a line each.
std::string Lines(const simhost::MfdFrame& frame) {
    static const char* const horizontal[] = {"left", "center", "right"};
    static const char* const vertical[] = {"top", "baseline", "bottom"};
    std::ostringstream out;
    std::size_t shape = 0;
    for (std::size_t text = 0; text <= frame.texts.size(); ++text) {
        for (; shape < frame.shapes.size() && frame.shapes[shape].textsBefore <= text; ++shape)
            out << Shape(frame.shapes[shape]) << '\n';
        if (text == frame.texts.size()) break;
        const simhost::DrawnText& t = frame.texts[text];
        out << "text " << t.x << ' ' << t.y << ' ' << Colour(t.colour) << " \"" << t.fontFace << "\" "
            << t.fontHeight << (t.proportional ? " prop " : " fixed ") << horizontal[t.alignH] << '-'
            << vertical[t.alignV] << ' ' << t.text << '\n';
    }
    return out.str();
}

std::string Golden() {
    std::ifstream in(std::string(GDI_GOLDEN_DIR) + "/gdi_mfd_frames.txt");
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(GdiMfd, WhatTheDeviceContextWasGivenIsRecordedAsOnEveryPlatform) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    OBJHANDLE vessel = simCreateVessel("G");
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/GdiMFD.dll", &error)) << error;
    ASSERT_TRUE(simhost::StartSimulation());
    const simhost::MfdAt at{vessel, MFD_LEFT};

    std::string drawn;
    ASSERT_TRUE(simhost::OpenMfd(at, 300, 300, "Gauges", &error)) << error;
    EXPECT_TRUE(simhost::MfdKey(at, OAPI_KEY_K));
    EXPECT_FALSE(simhost::MfdKey(at, OAPI_KEY_J));
    simhost::MfdFrame frame = simhost::RedrawMfd(at);
    EXPECT_TRUE(frame.drawn);
    drawn += "Gauges\n" + Lines(frame);
    ASSERT_TRUE(simhost::SelectMfdMode(at, "Graphs", &error)) << error;
    frame = simhost::RedrawMfd(at);
    EXPECT_TRUE(frame.drawn);
    drawn += "Graphs\n" + Lines(frame);
    EXPECT_EQ(drawn, Golden());

    // Its pens, brushes and fonts are GDI objects: none of them is counted as
    // the SDK's tools that a module must release.
    EXPECT_EQ(simhost::LivePens(), 0);
    EXPECT_EQ(simhost::LiveBrushes(), 0);
    EXPECT_EQ(simhost::LiveFonts(), 0);
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/GdiMFD.dll", &error)) << error;
}

}  // namespace
