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

}  // namespace
