// MFDButtonPage on page sets of the tests' own: what the monitor's single page
// never shows (no page yet, several pages, a key taken over).
#include "button_page.h"
#include "hostapp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Panel {
    std::string ran;
    void A() { ran += "A"; }
    void B() { ran += "B"; }
    void C() { ran += "C"; }
};

const MFDBUTTONMENU kMenu0[2] = {{"First", nullptr, 'A'}, {"Second", "more", 'B'}};
const MFDBUTTONMENU kMenu1[1] = {{"Other", nullptr, 'C'}};

class Pages : public MFDButtonPage<Panel> {
public:
    explicit Pages(bool spans) : spans_(spans) {}
    bool KeyLookupSpansPages() const override { return spans_; }
    using MFDButtonPage<Panel>::AddPage;
    using MFDButtonPage<Panel>::RegisterFuncPriv;
    using MFDButtonPage<Panel>::MarkHeld;
    using MFDButtonPage<Panel>::SetRightAction;
    using MFDButtonPage<Panel>::MarkKeyHeld;

private:
    bool spans_;
};

TEST(ButtonPage, RegistrationBeforeAnyPageOnlyWritesTheDebugLine) {
    oapiDebugString()[0] = '\0';
    Pages pages(false);
    Panel panel;
    pages.RegisterFuncPriv("X", OAPI_KEY_M, &Panel::A);
    EXPECT_EQ(simhost::DebugString(), "MFDButtonPage::RegisterFuncPriv(): No pages registered yet!");
    EXPECT_EQ(pages.ButtonLabel(0), nullptr);
    EXPECT_FALSE(pages.ConsumeButton(&panel, 0, PANEL_MOUSE_LBDOWN));
    EXPECT_FALSE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_M));
    EXPECT_EQ(pages.ButtonMenu(nullptr), 0);
    EXPECT_EQ(panel.ran, "");
}

TEST(ButtonPage, ALaterButtonTakesTheKeyOverBothKeepTheirActions) {
    Pages pages(false);
    Panel panel;
    pages.AddPage(kMenu0, 2);
    pages.RegisterFuncPriv("A", OAPI_KEY_M, &Panel::A);
    pages.RegisterFuncPriv("B", OAPI_KEY_M, &Panel::B);
    EXPECT_STREQ(pages.ButtonLabel(1), "B");
    EXPECT_TRUE(pages.ConsumeButton(&panel, 0, PANEL_MOUSE_LBDOWN));
    EXPECT_TRUE(pages.ConsumeButton(&panel, 1, PANEL_MOUSE_LBDOWN));
    EXPECT_TRUE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_M));
    EXPECT_FALSE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_P));
    EXPECT_EQ(panel.ran, "ABB");

    const MFDBUTTONMENU* menu = nullptr;
    EXPECT_EQ(pages.ButtonMenu(&menu), 2);
    EXPECT_EQ(menu, kMenu0) << "the page hands out the module's own table";
    EXPECT_EQ(pages.ButtonMenu(nullptr), 2);
}

TEST(ButtonPage, KeysOfOtherPagesCountOnlyWhenTheLookupSpansPages) {
    for (bool spans : {false, true}) {
        SCOPED_TRACE(spans ? "spanning" : "current page only");
        Pages pages(spans);
        Panel panel;
        pages.AddPage(kMenu0, 2);
        pages.RegisterFuncPriv("A", OAPI_KEY_M, &Panel::A);
        pages.AddPage(kMenu1, 1);
        pages.RegisterFuncPriv("B", OAPI_KEY_N, &Panel::B);
        pages.RegisterFuncPriv("C", OAPI_KEY_M, &Panel::C);
        EXPECT_EQ(pages.ButtonLabel(1), nullptr) << "queries answer from the current page, the first";
        EXPECT_TRUE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_M)) << "the current page first";
        EXPECT_EQ(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_N), spans);
        EXPECT_EQ(panel.ran, spans ? "AB" : "A");
    }
}

// Held flags and right actions: the monitor's own page never sets them (every
// button acts on a left press only), so this is what they would do on a page
// that did. Button 0 repeats and has a right action, button 1 has a right
// action only, button 2 neither.
TEST(ButtonPage, HeldButtonsRepeatAndRightActionsRunOnTheRightButton) {
    struct Case {
        int button;
        int event;
        bool consumed;
        const char* ran;
    } cases[] = {
        {0, PANEL_MOUSE_LBDOWN, true, "A"},
        {0, PANEL_MOUSE_LBPRESSED, true, "A"},      // held: repeats while down
        {0, PANEL_MOUSE_RBDOWN, true, "C"},
        {0, PANEL_MOUSE_RBPRESSED, true, "C"},      // held: the right action repeats too
        {0, PANEL_MOUSE_LBDOWN | PANEL_MOUSE_RBDOWN, true, "A"},   // the left action only
        {1, PANEL_MOUSE_LBDOWN, true, "B"},
        {1, PANEL_MOUSE_LBPRESSED, false, ""},      // not held: no repeat
        {1, PANEL_MOUSE_RBDOWN, true, "C"},
        {1, PANEL_MOUSE_RBPRESSED, false, ""},
        {2, PANEL_MOUSE_RBDOWN, false, ""},         // no right action
        {2, PANEL_MOUSE_LBPRESSED, false, ""},
        {3, PANEL_MOUSE_LBDOWN, false, ""},         // no such button
    };
    Pages pages(false);
    pages.AddPage(kMenu0, 2);
    pages.RegisterFuncPriv("A", OAPI_KEY_M, &Panel::A);
    pages.RegisterFuncPriv("B", OAPI_KEY_N, &Panel::B);
    pages.RegisterFuncPriv("X", OAPI_KEY_P, &Panel::A);
    pages.MarkHeld(0);
    pages.SetRightAction(0, &Panel::C);
    pages.SetRightAction(1, &Panel::C);
    pages.MarkHeld(7);                        // no such button: passed over
    pages.SetRightAction(-1, &Panel::C);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << ", event " << c.event);
        Panel panel;
        EXPECT_EQ(pages.ConsumeButton(&panel, c.button, c.event), c.consumed);
        EXPECT_EQ(panel.ran, c.ran);
    }
}

// A held key is left to the immediate key handling: the buffered one passes it
// by on its page, though RunKeyAction still runs it; a page set whose lookup
// spans pages then finds it buffered on another page, and runs the binding of
// the current page, where RunKeyAction looks first.
TEST(ButtonPage, AHeldKeyIsNotTakenAsABufferedOne) {
    for (bool spans : {false, true}) {
        SCOPED_TRACE(spans ? "spanning" : "current page only");
        Pages pages(spans);
        Panel panel;
        pages.AddPage(kMenu0, 2);
        pages.RegisterFuncPriv("A", OAPI_KEY_M, &Panel::A);
        pages.RegisterFuncPriv("B", OAPI_KEY_N, &Panel::B);
        pages.MarkKeyHeld(OAPI_KEY_M);
        pages.MarkKeyHeld(OAPI_KEY_S);   // bound nowhere: passed over
        EXPECT_FALSE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_M));
        EXPECT_TRUE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_N));
        EXPECT_FALSE(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_S));
        EXPECT_TRUE(pages.RunKeyAction(&panel, OAPI_KEY_M));
        EXPECT_EQ(panel.ran, "BA");
        pages.AddPage(kMenu1, 1);
        pages.RegisterFuncPriv("C", OAPI_KEY_M, &Panel::C);   // M buffered on the second page
        panel.ran.clear();
        EXPECT_EQ(pages.ConsumeKeyBuffered(&panel, OAPI_KEY_M), spans);
        EXPECT_EQ(panel.ran, spans ? "A" : "");
    }
}

}  // namespace
