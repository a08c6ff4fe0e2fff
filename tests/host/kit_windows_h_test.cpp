// The kit's windows.h on Linux: Microsoft's bounded string calls as sources
// written for the simulator rely on them (cut to fit, always terminated, the
// array forms sized by the array), and its GDI, which draws only on a device
// context the host handed out and refuses objects of no one's making.
#include <windows.h>
#include "Orbitersdk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CopyCase {
    const char* src;
    std::size_t size;
    const char* want;
    int result;   // 0, or non-zero where the text was cut
};

TEST(KitWindowsH, BoundedCopiesCutToFitAndTerminate) {
    const CopyCase cases[] = {
        {"abc", 8, "abc", 0}, {"abcdefgh", 8, "abcdefg", 1}, {"", 1, "", 0}, {"x", 1, "", 1},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.src);
        char buffer[8] = "zzzzzzz";
        const errno_t r = strcpy_s(buffer, c.size, c.src);
        EXPECT_EQ(std::string(buffer), c.want);
        EXPECT_EQ(r != 0, c.result != 0);
    }
    char small[4] = "ab";
    EXPECT_NE(strcat_s(small, "cd"), 0);   // the array form: sized by the array
    EXPECT_STREQ(small, "abc");
    EXPECT_EQ(strncpy_s(small, "wxyz", 2), 0);
    EXPECT_STREQ(small, "wx");
}

TEST(KitWindowsH, FormattedTextIsCutToTheBufferAndAnswersMinusOne) {
    char buffer[6];
    EXPECT_EQ(sprintf_s(buffer, "%d", 1234), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(sprintf_s(buffer, sizeof buffer, "%s", "toolong"), -1);
    EXPECT_STREQ(buffer, "toolo");
    char wide[16];
    ZeroMemory(wide, sizeof wide);
    EXPECT_EQ(_snprintf(wide, sizeof wide, "%03d", 7), 3);
    EXPECT_STREQ(wide, "007");
    EXPECT_EQ(_stricmp("Orbiter", "ORBITER"), 0);
    EXPECT_EQ(_strnicmp("Delta", "DELTA-GLIDER", 5), 0);
    EXPECT_EQ(_countof(wide), 16u);
}

TEST(KitWindowsH, TheGdiDrawsOnlyOnTheHostsDeviceContexts) {
    int notADc = 0;
    HDC stranger = &notADc;
    EXPECT_FALSE(TextOut(stranger, 0, 0, "x", 1));
    EXPECT_FALSE(LineTo(stranger, 1, 1));
    EXPECT_EQ(SetTextColor(stranger, RGB(1, 2, 3)), CLR_INVALID);
    EXPECT_EQ(SelectObject(stranger, GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_FALSE(DeleteObject(&notADc));
    // Stock objects are never deleted; a pen is deleted once.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(GetStockObject(WHITE_BRUSH), nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetStockObject(9), nullptr);   // no stock object of that index
    EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412u);
}

}  // namespace
