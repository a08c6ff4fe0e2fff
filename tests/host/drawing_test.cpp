// The recording Sketchpad, driven by a plug-in in the simulator's ABI
// (tools_module.cpp): each shape with the pen and brush that must be in force,
// whatever became of the tools, and the tools counted until released.
#include "hostapp.h"
#include "simworld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using simhost::DrawnShape;

// One shape as the frame must report it. An empty pen or brush means none was in force; penWidth
// and penStyle are then not compared, so the zeros in such rows only fill the fields.
struct Expected {
    DrawnShape::Kind kind;
    std::vector<long> points;          // x0, y0, x1, y1, ...
    std::optional<DWORD> pen;          // the pen's colour
    int penWidth, penStyle;
    std::optional<DWORD> brush;
    const char* what;
};

// The module is loaded and the simulation started before its "Tools" mode is selected; one redraw
// then yields the whole recorded frame, which is checked row by row.
TEST(Drawing, EachShapeHasThePenAndBrushInForceWhateverBecameOfTheTools) {
    std::string error;
    ASSERT_TRUE(simhost::SetHostTree(PLUGIN_TEST_TREE, &error)) << error;
    OBJHANDLE vessel = simCreateVessel("T");
    ASSERT_TRUE(simhost::LoadModule("Modules/Plugin/Tools.dll", &error)) << error;
    ASSERT_TRUE(simhost::StartSimulation());
    const simhost::MfdAt at{vessel, 0};
    ASSERT_TRUE(simhost::SelectMfdMode(at, "Tools", &error)) << error;
    const simhost::MfdFrame frame = simhost::RedrawMfd(at);
    ASSERT_TRUE(frame.drawn);

    // The rows stand in the order in which the shapes are drawn, because shape i is compared with
    // row i.
    const Expected expected[] = {
        {DrawnShape::kLine, {0, 0, 1, 1}, std::nullopt, 0, 0, std::nullopt, "a released pen is none"},
        {DrawnShape::kRectangle, {10, 10, 20, 20}, 0x0000FF, 3, 1, 0x00FFFF,
         "tools released after their selection, and SetPen answered the one before"},
        {DrawnShape::kLine, {0, 0, 0, 1}, 0x00FF00, 1, 1, 0x00FFFF, "MFD2's green pen, its release refused"},
        {DrawnShape::kLine, {5, 5, 6, 6}, 0xA0A0A0, 1, 2, 0x00FFFF, "MFD2's dim white dashed pen, by LineTo"},
        {DrawnShape::kEllipse, {30, 30, 40, 44}, 0x123456, 2, 1, 0x654321, "a quick pen and brush"},
        {DrawnShape::kPolygon, {1, 2, 3, 4, 5, 6}, std::nullopt, 0, 0, std::nullopt, "NULL pen and brush"},
        {DrawnShape::kPolyline, {1, 2, 3, 4}, std::nullopt, 0, 0, std::nullopt, "a pen of style 0; first figure"},
        {DrawnShape::kPolyline, {5, 6, 7, 8, 9, 10}, std::nullopt, 0, 0, std::nullopt, "second figure"},
        {DrawnShape::kPixel, {101, 201}, std::nullopt, 0, 0, std::nullopt, "moved by the origin"},
    };
    // Fatal, since the loop indexes expected by the frame's shapes: a tenth shape would read past
    // the nine rows.
    ASSERT_EQ(frame.shapes.size(), sizeof expected / sizeof expected[0]);
    for (std::size_t i = 0; i < frame.shapes.size(); ++i) {
        const DrawnShape& s = frame.shapes[i];
        const Expected& e = expected[i];
        SCOPED_TRACE(e.what);
        EXPECT_EQ(s.kind, e.kind);
        // The points are flattened to the table's layout, so (10,10) and (20,20) become 10, 10,
        // 20, 20.
        std::vector<long> points;
        for (const DrawnShape::Point& p : s.points) points.insert(points.end(), {p.x, p.y});
        EXPECT_EQ(points, e.points);
        // Fatal as well: the block below dereferences e.pen once s.pen is set, so both must agree
        // first.
        ASSERT_EQ(s.pen.has_value(), e.pen.has_value());
        if (s.pen) {
            EXPECT_EQ(s.pen->colour, *e.pen);
            EXPECT_EQ(s.pen->width, e.penWidth);
            EXPECT_EQ(s.pen->style, e.penStyle);
        }
        EXPECT_EQ(s.brush, e.brush);
        // The frame's one text, checked after the loop, must not count as coming before any shape.
        EXPECT_EQ(s.textsBefore, 0u);
    }
    // Expected has no field for a pixel's colour, so the last shape, the pixel, has it checked
    // here.
    EXPECT_EQ(frame.shapes.back().pixelColour, 0x0000FEu);
    ASSERT_EQ(frame.texts.size(), 1u);
    EXPECT_EQ(frame.texts[0].x, 101);
    EXPECT_EQ(frame.texts[0].y, 202);

    // Every tool the module made it released; the host's own are not counted.
    EXPECT_EQ(simhost::LivePens(), 0);
    EXPECT_EQ(simhost::LiveBrushes(), 0);
    // The mode selected by name above is also the first one listed.
    EXPECT_EQ(simhost::MfdModeAt(at), simhost::MfdModes().front().id);
    ASSERT_TRUE(simhost::EndSimulation());
    // Ending the simulation leaves the MFD without a mode, and only then is the module unloaded.
    EXPECT_EQ(simhost::MfdModeAt(at), MFD_NONE);
    ASSERT_TRUE(simhost::UnloadModule("Modules/Plugin/Tools.dll", &error)) << error;
}

}  // namespace
