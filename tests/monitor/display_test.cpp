// The drawn page: which texts at which rows, in which colours and fonts.
#include "monitor_fixture.h"


#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace monitortest;
using simhost::DrawnText;

namespace {

// Compares captured frames with the page expected for known data in the core. Tests put variables
// or make requests, open an MFD, rebuild so that the list is taken over, press buttons by index (0
// mode, 1 back, 2 forward, 3 reset, 4 font) and then read a redrawn frame as rows of text or as
// single texts with colour and font. The list starts at row 5, below title, version and caption.
// The last fixtures load trees in which the core or its version export is missing, where a short
// message replaces the page.
constexpr DWORD kWhite = 0xFFFFFF, kPaleCyan = 0xE2DB78, kPink = 0xCE1DFF;

class Display : public PluginTest {
protected:
    // Asks the core itself, so the expected line follows whatever version the core reports. size
    // goes in as the buffer's capacity.
    std::string Version() {
        char buffer[256];
        unsigned size = sizeof buffer;
        EXPECT_TRUE(core.VnxGet_ver_v1("display-test", buffer, &size));
        return std::string("Core: ") + buffer;
    }
    // The texts from row 5 on.
    static std::vector<Line> Listing(const simhost::MfdFrame& frame) {
        std::vector<Line> lines;
        for (const Line& l : Lines(frame))
            if (l.row >= 5) lines.push_back(l);
        return lines;
    }
};

TEST_F(Display, DataPageOfTheWorkedExample) {
    const double throttle = 0.5;
    ASSERT_TRUE(core.VnxPut_double_v1("ModA", "Throttle", &throttle, gl01));
    // Width and height differ so that the font height tells which one it came from: 200 / 25 is 8,
    // 300 / 25 would be 12.
    Open(left, 300, 200);
    Rebuild();
    simhost::MfdButton(left, 0);
    simhost::MfdButton(left, 0);
    simhost::MfdFrame frame = Redraw(left);
    ASSERT_TRUE(frame.drawn);
    EXPECT_EQ(Lines(frame), (std::vector<Line>{{kTitleRow, "VarxMFD v2.1"},
                                               {2, Version()},
                                               {3, "Data:"},
                                               {5, " 1. GL-01 (d)"},
                                               {6, "    ModA::Throttle"},
                                               {7, "    0.500000"}}));
    const DrawnText& title = frame.texts[0];
    EXPECT_EQ(title.x, static_cast<int>(frame.charWidth / 2));
    EXPECT_EQ(title.y, 0) << "the host's title, at the top edge";
    EXPECT_EQ(title.alignV, oapi::Sketchpad::TOP) << "the Sketchpad's alignment, which the title keeps";
    EXPECT_EQ(title.colour, 0xE0E0E0u) << "the host's title colour, which stays set";
    // Texts 0 to 2 are title, version and caption; the entry's header, key and value follow, hence
    // the index i - 3.
    const DWORD colours[] = {kWhite, kPaleCyan, kPink};
    for (std::size_t i = 1; i < frame.texts.size(); ++i) {
        const DrawnText& t = frame.texts[i];
        SCOPED_TRACE(t.text);
        EXPECT_EQ(t.x, static_cast<int>(frame.charWidth / 2));
        EXPECT_EQ(t.alignH, oapi::Sketchpad::LEFT);
        EXPECT_EQ(t.alignV, oapi::Sketchpad::BOTTOM);
        EXPECT_EQ(t.fontFace, "Fixed");
        EXPECT_TRUE(t.proportional);
        EXPECT_EQ(t.fontHeight, 200 / 25) << "the height is the word parameter's high half";
        if (i >= 3) EXPECT_EQ(t.colour, colours[i - 3]);
        else EXPECT_EQ(t.colour, title.colour) << "no colour of its own";
    }
}

// Ten entries of two lines fill rows 5 to 24 and put the marker on row 25; six of three lines fill
// 5 to 22 and put it on 23. A page that is just full, with 10 or 6 variables, has none. No case
// pages forward, so the shared scroll needs no resetting.
TEST_F(Display, TheMarkerFollowsAFullPageWithMoreToCome) {
    struct Case {
        int variables;
        int modePresses;
        int markerRow;   // 0: none
    } cases[] = {{10, 0, 0}, {11, 0, 25}, {6, 2, 0}, {7, 2, 23}, {0, 0, 0}};
    int position = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variables << " variables, MOD x" << c.modePresses);
        CleanCore(core);
        PutInts(c.variables);
        simhost::MfdAt at{gl01, position++};
        Open(at);
        Rebuild();
        Press(at, 0, c.modePresses);
        simhost::MfdFrame frame = Redraw(at);
        std::vector<Line> listing = Listing(frame);
        const int linesPerEntry = c.modePresses == 2 ? 3 : 2;
        const int shown = std::min(c.variables, c.modePresses == 2 ? 6 : 10);
        ASSERT_EQ(listing.size(), static_cast<std::size_t>(shown * linesPerEntry + (c.markerRow ? 1 : 0)));
        if (c.markerRow) {
            EXPECT_EQ(listing.back(), (Line{c.markerRow, "..."}));
            EXPECT_EQ(frame.texts.back().colour, kWhite);
        }
        EXPECT_EQ(Lines(frame).at(2).text, c.modePresses == 2 ? "Data:" : "Variables:") << "the caption is drawn";
    }
}

TEST_F(Display, SecondPageIsNumberedFromEleven) {
    PutInts(25);
    Open(left);
    Rebuild();
    Press(left, 2);
    std::vector<Line> listing = Listing(Redraw(left));
    ASSERT_EQ(listing.size(), 21u);
    // The names run from v00, so entry 11 is v10. Ten entries of two lines and the marker make the
    // 21 lines.
    for (int i = 0; i < 10; ++i) {
        char header[64], key[64];
        std::snprintf(header, sizeof header, "%d. GL-01 (i)", 11 + i);
        std::snprintf(key, sizeof key, "    ModA::v%02d", 10 + i);
        EXPECT_EQ(listing[2 * i], (Line{5 + 2 * i, header}));
        EXPECT_EQ(listing[2 * i + 1], (Line{6 + 2 * i, key}));
    }
    EXPECT_EQ(listing.back(), (Line{25, "..."}));
}

// A page the list shrinks below (variables deleted, the log reset) comes back to
// the list at the next redraw, as PRV or NXT would bring it back, without a
// press: the page shows entries. PRV then leaves the page shown, not the old one.
TEST_F(Display, APageTheListShrankBelowComesBackToTheList) {
    // count is the end of the range, not a number of deletions: (13, 25) deletes v13 to v24 and
    // leaves 13 variables.
    auto deleteFrom = [&](int first, int count) {
        for (int i = first; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "v%02d", i);
            ASSERT_TRUE(core.VnxDel_any_v1("ModA", name, gl01));
        }
    };
    // Each read by ModB is logged, so the log holds two entries at the next rebuild.
    auto resetAndReadTwice = [&](simhost::MfdAt at) {
        Press(at, 3);   // RST
        int v;
        for (const char* name : {"v00", "v01"}) EXPECT_TRUE(core.VnxGet_int_v1("ModB", "ModA", name, &v, gl01));
    };
    struct Case {
        const char* view;
        int modePresses;
        int entries;           // variables put, one log entry each
        int nextPresses;
        int firstBefore;       // the entry the page starts with before it shrinks
        std::function<void(simhost::MfdAt)> shrink;
        int firstAfter, shownAfter;
        // Proves that the stored offset was corrected and not just the drawing: in the Variables
        // case it went from 20 to 10, so PRV shows entry 1, whereas from 20 it would show 11.
        int firstAfterPrv;
    } cases[] = {
        // Page 6 of the log, reset, two entries since: 50 -> 40 ... -> 0.
        {"Activity", 1, 55, 5, 51, resetAndReadTwice, 1, 2, 1},
        // 20 -> 10 of 13.
        {"Variables", 0, 25, 2, 21, [&](simhost::MfdAt) { deleteFrom(13, 25); }, 11, 3, 1},
        // In steps of the Data view's six: 24 -> 18 -> 12 of 15.
        {"Data", 2, 25, 4, 25, [&](simhost::MfdAt) { deleteFrom(15, 25); }, 13, 3, 7},
    };
    int position = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        CleanCore(core);
        PutInts(c.entries);
        simhost::MfdAt at{gl01, position++};
        Open(at);
        Rebuild();
        Press(at, 1, 10);   // the shared scroll back to the first page
        Press(at, 0, c.modePresses);
        Press(at, 2, c.nextPresses);
        // The page has to lie past the coming end of the list, or the shrinking would prove
        // nothing.
        ASSERT_EQ(FirstEntryShown(Redraw(at)), c.firstBefore);
        c.shrink(at);
        Rebuild();
        simhost::MfdFrame frame = Redraw(at);
        EXPECT_EQ(FirstEntryShown(frame), c.firstAfter);
        EXPECT_EQ(Listing(frame).size(), static_cast<std::size_t>(c.shownAfter * (c.modePresses == 2 ? 3 : 2)))
            << "the rest of the list, and no marker";
        Press(at, 1);
        EXPECT_EQ(FirstEntryShown(Redraw(at)), c.firstAfterPrv);
    }
}

TEST_F(Display, SmallFontForTheListOnly) {
    // The eleventh variable brings the marker in, so its font is checked too. The page height used
    // below, 350, divides evenly by 25 and 35, giving 14 and 10.
    PutInts(11);
    Open(left, 350, 350);
    Rebuild();
    Press(left, 4);
    simhost::MfdFrame frame = Redraw(left);
    for (const DrawnText& t : frame.texts) {
        int row = RowOf(frame, t.y);
        if (row == 0) continue;
        EXPECT_EQ(t.fontHeight, row >= 5 ? 350 / 35 : 350 / 25) << t.text;
    }
}

TEST_F(Display, TextsAreDrawnAsTheyAreAndCutAt127Characters) {
    const std::string longText(200, 'x');
    const std::string longName = "N" + std::string(150, 'n');
    // The percent signs would be taken for conversions if a name or value were passed on as a
    // format string.
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", "100%d%s", "50% of %s", gl01));
    ASSERT_TRUE(core.VnxPut_c_str_v1("ModA", longName.c_str(), longText.c_str(), gl01));
    Open(left);
    Rebuild();
    Press(left, 0, 2);
    std::vector<Line> listing = Listing(Redraw(left));
    ASSERT_EQ(listing.size(), 6u);
    // Key order: the longer name sorts after "100%d%s" ('1' < 'N').
    EXPECT_EQ(listing[1].text, "    ModA::100%d%s");
    EXPECT_EQ(listing[2].text, "    50% of %s");
    // Four spaces, the module prefix of six and 151 characters make 161, cut to 127; the value
    // line has room for 123 after its indent.
    EXPECT_EQ(listing[4].text, ("    ModA::" + longName).substr(0, 127));
    EXPECT_EQ(listing[5].text, "    " + longText.substr(0, 123));
}

TEST_F(Display, ActivityPageShowsOtherModulesRequestsOnly) {
    double speed;
    // A failed read is logged too. That it is the one entry listed also shows that the monitor's
    // own calls stay off the page.
    EXPECT_FALSE(core.VnxGet_double_v1("ModB", "ModA", "Speed", &speed, gl01));
    Open(left);
    Rebuild();
    Press(left, 0);
    std::vector<Line> listing = Listing(Redraw(left));
    EXPECT_EQ(listing, (std::vector<Line>{{5, " 1. ModB Get GL-01 (f)"}, {6, "    ModA::Speed"}}));
}

class NoCore : public PluginTest {
protected:
    NoCore() : PluginTest(Tree("nocore")) {}
};
class CoreWithoutVersion : public PluginTest {
protected:
    CoreWithoutVersion() : PluginTest(Tree("nover")) {}
};

// The message takes the row of the version, and neither caption nor list follows it.
std::vector<Line> NotInstalled() { return {{kTitleRow, "VarxMFD v2.1"}, {2, "Core not installed"}}; }

TEST_F(NoCore, ShowsCoreNotInstalled) {
    Open(left);
    Rebuild();
    Press(left, 0, 2);
    EXPECT_EQ(Lines(Redraw(left)), NotInstalled());
    EXPECT_TRUE(simhost::MfdButton(left, 3)) << "RST without a core does nothing, harmlessly";
}

TEST_F(CoreWithoutVersion, ShowsCoreNotInstalledThoughItLists) {
    // Opening the same file again yields the library already loaded in the process, so a variable
    // added through this handle lands in the list the monitor reads.
    void* fake = varx::OpenLibrary((tree_ + "/Modules/Varx2.dll").c_str());
    ASSERT_NE(fake, nullptr);
    auto add = reinterpret_cast<void (*)(char, const char*, const char*, OBJHANDLE)>(varx::LibrarySymbol(fake, "FakeCore_AddVariable"));
    ASSERT_NE(add, nullptr);
    add('x', "ModA", "Listed", gl01);
    Open(left);
    Rebuild();
    EXPECT_EQ(Lines(Redraw(left)), NotInstalled());
    // Has to come before CloseLibrary, after which the function pointers may no longer be valid.
    // If the monitor still holds the library, the variable would otherwise stay in it.
    reinterpret_cast<void (*)()>(varx::LibrarySymbol(fake, "FakeCore_Clear"))();
    varx::CloseLibrary(fake);
}

}  // namespace
