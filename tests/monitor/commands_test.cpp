// The MFD's five commands, its buttons and keys, and its per-MFD state, driven
// through the host as a user would.
#include "monitor_fixture.h"

using namespace monitortest;
using simhost::MfdAt;

namespace {

// Works the buttons and keys of MFDs opened in the simulated host and judges them by the frame
// drawn next. Entries appear once data is in the core, an MFD is open and Rebuild has run; a press
// moves about in the list last taken over and does not fetch a new one. Mode and font belong to
// the vessel and position an MFD is opened at, while the scroll is shared between MFDs, so what
// one test step leaves there affects the next. The enumerators are the button indices the host is
// given.
enum Button { MOD = 0, PRV = 1, NXT = 2, RST = 3, FNT = 4 };

class Commands : public PluginTest {
protected:
    std::string Caption(MfdAt at) {
        for (const Line& l : Lines(Redraw(at)))
            if (l.row == 3) return l.text;
        return "";
    }
    // An entry has one white line, its header, so counting white texts counts entries; the marker
    // is white as well and is left out by its text. Twelve variables in the Variables view draw
    // eleven white texts and count as 10.
    int EntriesShown(MfdAt at) {
        int n = 0;
        for (const simhost::DrawnText& t : Redraw(at).texts)
            if (t.colour == 0xFFFFFF && t.text != "...") ++n;
        return n;
    }
    // Row 5 is the header of the first entry, the topmost line in the list's font. With nothing
    // listed the result is 0, so the view needs an entry before this is called.
    int FontHeightOfEntries(MfdAt at) {
        simhost::MfdFrame frame = Redraw(at);
        for (const simhost::DrawnText& t : frame.texts)
            if (RowOf(frame, t.y) == 5) return t.fontHeight;
        return 0;
    }
};

TEST_F(Commands, ModeCyclesThroughTheThreeViews) {
    PutInts(12);
    Open(left);
    Rebuild();
    // The puts are logged too, so each view has twelve entries to draw from and shows a full page.
    // The fourth row proves the wrap back to the first view.
    const struct { const char* caption; int entries; } views[] = {
        {"Variables:", 10}, {"Activity:", 10}, {"Data:", 6}, {"Variables:", 10}};
    for (const auto& view : views) {
        EXPECT_EQ(Caption(left), view.caption);
        EXPECT_EQ(EntriesShown(left), view.entries) << view.caption;
        Press(left, MOD);
    }
}

TEST_F(Commands, PagingKeepsThePositionWithinTheList) {
    // Each case: list length, presses of MOD first, then NXT (+) or PRV (-) presses
    // with the first entry shown after each.
    struct Case {
        int variables;
        int modePresses;
        // Offsets move by the page size of the view, ten or six, and the first entry shown is the
        // offset plus one. With 25 variables in the Data view the offset goes 0, 6, 12, 18, 24; 30
        // is not below 25, so it drops back to 24 and entry 25 stays. An empty list shows no
        // entry, given as 0.
        std::vector<std::pair<int, int>> steps;
    } cases[] = {
        {25, 0, {{NXT, 11}, {NXT, 21}, {NXT, 21}, {PRV, 11}, {PRV, 1}, {PRV, 1}}},
        {25, 2, {{NXT, 7}, {NXT, 13}, {NXT, 19}, {NXT, 25}, {NXT, 25}}},
        {20, 0, {{NXT, 11}, {NXT, 11}}},    // 20 is not below 20: back to 10
        {0, 0, {{NXT, 0}, {PRV, 0}}},
    };
    int position = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variables << " variables, MOD x" << c.modePresses);
        CleanCore(core);
        PutInts(c.variables);
        MfdAt at{gl01, position++};   // a fresh record: Variables mode
        Open(at);
        Rebuild();
        // The Data case can leave an offset of 24, which five steps of ten more than cover. This
        // comes before MOD, while PRV still steps by ten.
        Press(at, PRV, 5);            // the shared scroll back to 0
        Press(at, MOD, c.modePresses);
        for (auto [button, first] : c.steps) {
            Press(at, button);
            EXPECT_EQ(FirstEntryShown(Redraw(at)), first) << (button == NXT ? "NXT" : "PRV");
        }
    }
}

// Twenty-one puts make twenty-one log entries, the last of them alone on the third page. After the
// reset and a rebuild the offset of 20 lies past the end and goes back by tens to 0.
TEST_F(Commands, ResetEmptiesTheLogAndTheShrunkenListIsPagedBackTo) {
    PutInts(21);
    Open(left);
    Rebuild();
    Press(left, MOD);   // Activity
    Press(left, NXT, 2);
    ASSERT_EQ(FirstEntryShown(Redraw(left)), 21);
    Press(left, RST);
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 21) << "the list shown stays until the next rebuild";
    EXPECT_TRUE(LogOf(core).empty());
    Rebuild();
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 1) << "the one request since, the reading above, on the first page";
    EXPECT_EQ(EntriesShown(left), 1);
    Press(left, PRV);
    PutInts(1, "after");
    Rebuild();
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 1);
}

TEST_F(Commands, FontTogglesTheListFont) {
    PutInts(1);
    Open(left);
    Rebuild();
    EXPECT_EQ(FontHeightOfEntries(left), 256 / 25);
    Press(left, FNT);
    EXPECT_EQ(FontHeightOfEntries(left), 256 / 35);
    Press(left, FNT);
    EXPECT_EQ(FontHeightOfEntries(left), 256 / 25);
}

TEST_F(Commands, ButtonsLabelsAndMenu) {
    Open(left);
    const char* labels[] = {"MOD", "PRV", "NXT", "RST", "FNT"};
    for (int bt = 0; bt < 5; ++bt) EXPECT_EQ(simhost::MfdButtonLabel(left, bt), labels[bt]);
    EXPECT_EQ(simhost::MfdButtonLabel(left, 5), std::nullopt);
    EXPECT_EQ(simhost::MfdButtonLabel(left, -1), std::nullopt);

    std::vector<simhost::MenuItem> menu = simhost::MfdMenu(left);
    ASSERT_EQ(menu.size(), 5u);
    const struct { const char* line; char key; } expected[] = {{"Mode Select", 'M'},
                                                                {"Prev Page", 'P'},
                                                                {"Next Page", 'N'},
                                                                {"Reset Activity Log", 'R'},
                                                                {"Toggle Font Size", 'F'}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(menu[i].line1, expected[i].line);
        EXPECT_EQ(menu[i].line2, "");
        EXPECT_EQ(menu[i].selection, expected[i].key);
    }
}

TEST_F(Commands, OnlyALeftPressOnAButtonIsConsumed) {
    Open(left);
    const struct { int bt, event; bool consumed; } cases[] = {
        {MOD, PANEL_MOUSE_LBDOWN, true},
        {FNT, PANEL_MOUSE_LBDOWN, true},
        {5, PANEL_MOUSE_LBDOWN, false},
        {-1, PANEL_MOUSE_LBDOWN, false},
        {MOD, PANEL_MOUSE_RBDOWN, false},
        {MOD, PANEL_MOUSE_LBPRESSED, false},
        {MOD, PANEL_MOUSE_RBPRESSED, false},
        {MOD, 0, false},
    };
    // The refused events go to the same MFD as the accepted ones, so an action that ran despite a
    // false result would show in the caption below: a second MOD would give Data instead of
    // Activity.
    for (const auto& c : cases)
        EXPECT_EQ(simhost::MfdButton(left, c.bt, c.event), c.consumed) << "button " << c.bt << " event " << c.event;
    // One MOD press went through; one with both buttons down runs the left action
    // once: Activity -> Data.
    EXPECT_EQ(Caption(left), "Activity:");
    EXPECT_TRUE(simhost::MfdButton(left, MOD, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN));
    EXPECT_EQ(Caption(left), "Data:");
}

TEST_F(Commands, KeysRunTheButtonsActions) {
    // Eleven variables are the fewest that give N a second page; their puts also fill the log that
    // R has to empty.
    PutInts(11);
    Open(left);
    Rebuild();
    EXPECT_FALSE(simhost::MfdKey(left, OAPI_KEY_S)) << "S selects the mode, the open MFD leaves it";
    EXPECT_FALSE(simhost::MfdKey(left, simhost::KeyCodeOfLetter('A')));
    EXPECT_TRUE(simhost::MfdKey(left, OAPI_KEY_N));
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 11);
    EXPECT_TRUE(simhost::MfdKey(left, OAPI_KEY_P));
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 1);
    EXPECT_TRUE(simhost::MfdKey(left, OAPI_KEY_M));
    EXPECT_EQ(Caption(left), "Activity:");
    EXPECT_TRUE(simhost::MfdKey(left, OAPI_KEY_F));
    EXPECT_EQ(FontHeightOfEntries(left), 256 / 35);
    ASSERT_FALSE(LogOf(core).empty());
    EXPECT_TRUE(simhost::MfdKey(left, OAPI_KEY_R));
    EXPECT_TRUE(LogOf(core).empty());
}

class State : public Commands {};

TEST_F(State, TwoPositionsKeepTheirOwnChoicesButShareTheScroll) {
    PutInts(25);
    Open(left);
    Open(right);
    Rebuild();
    Press(left, MOD, 2);   // Data
    Press(left, FNT);
    EXPECT_EQ(Caption(left), "Data:");
    EXPECT_EQ(Caption(right), "Variables:");
    EXPECT_EQ(FontHeightOfEntries(right), 256 / 25);
    // The step is six, the page size of the Data view on the left, so the right one starts at
    // entry 7 although its own pages hold ten.
    Press(left, NXT);
    EXPECT_EQ(FirstEntryShown(Redraw(right)), 7) << "both pages show the shared variable scroll";
}

TEST_F(State, ReopeningRestoresTheChoicesAnotherVesselStartsFresh) {
    PutInts(3);
    Open(left);
    Rebuild();
    Press(left, MOD, 2);
    Press(left, FNT);
    ASSERT_TRUE(simhost::CloseMfd(left));
    // A larger page than before: 400 / 35 is 11 where the old font was 256 / 35, or 7, so a font
    // kept from the first opening would be noticed.
    Open(left, 400, 400);
    EXPECT_EQ(Caption(left), "Data:");
    EXPECT_EQ(FontHeightOfEntries(left), 400 / 35) << "the font is made anew, to this opening's size";
    Open(other);
    EXPECT_EQ(Caption(other), "Variables:");
    EXPECT_EQ(FontHeightOfEntries(other), 256 / 25);
}

TEST_F(State, ANewSimulationStartsWithDefaultsAndAnEmptyListingButKeepsTheScroll) {
    PutInts(25);
    Open(left);
    ASSERT_TRUE(simhost::Step(100, 10));
    Press(left, MOD, 2);
    Press(left, NXT);
    ASSERT_TRUE(simhost::EndSimulation());
    EXPECT_FALSE(simhost::MfdIsOpen(left));
    ASSERT_TRUE(simhost::StartSimulation());
    Open(left);
    EXPECT_EQ(Caption(left), "Variables:");
    // Before its first step the new run shows nothing of the last one's listing.
    EXPECT_EQ(Lines(Redraw(left)).size(), 3u) << "title, version, caption";
    Press(left, MOD);
    EXPECT_EQ(Lines(Redraw(left)).size(), 3u) << "Activity: title, version, caption";
    Press(left, MOD, 2);
    // Its first step rebuilds, and the scroll carried over pages the new listing.
    const int one = 1;
    ASSERT_TRUE(core.VnxPut_int_v1("ModA", "new", &one, gl02));
    ASSERT_TRUE(simhost::Step(0.5));
    EXPECT_EQ(FirstEntryShown(Redraw(left)), 7) << "the scroll carried over";
    bool listed = false;
    for (const Line& l : Lines(Redraw(left))) listed = listed || l.text.find("ModA::new") != std::string::npos;
    // Of 26 variables the page above showed 7 to 16. The first NXT gives 17 to 26 and the second
    // stays there, because 26 is not below 26, so the new variable is found wherever it sorts from
    // entry 7 on.
    Press(left, NXT, 2);
    for (const Line& l : Lines(Redraw(left))) listed = listed || l.text.find("ModA::new") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST_F(State, AVesselDeletedUnderAnOpenMfdTakesTheMfdAlong) {
    Open(other);
    Press(other, MOD, 2);
    ASSERT_TRUE(simDeleteObject(gl02));
    // The handle is dead once the vessel is deleted, so the fixture must not keep it.
    gl02 = nullptr;
    EXPECT_FALSE(simhost::MfdIsOpen(other));
    EXPECT_EQ(simhost::LiveFonts(), 0) << "closed after its record was dropped, without touching it";
}

}  // namespace
