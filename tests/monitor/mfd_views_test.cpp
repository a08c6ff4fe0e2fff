// The table of views (mfd_views.h): MOD walks its rows in turn, and each row is
// one the drawing and the paging can follow.
#include "mfd_state.h"
#include "mfd_views.h"
#include "module.h"
#include "monitor_data.h"
#include "monitor_fixture.h"
#include "varnex_mfd_screen.h"

#include <memory>
#include <string>

using namespace monitortest;

namespace {

class Views : public CoreInTree {
protected:
    void TearDown() override {
        delete g_monitorData;
        g_monitorData = nullptr;
        CoreInTree::TearDown();
    }
};

TEST_F(Views, ModWalksEveryRowInTurnAndTheLastLeadsBackToTheFirst) {
    g_monitorData = nullptr;
    VarnexMFD_Screen screen(256, 256, oapiGetVesselInterface(gl01), 0);
    EXPECT_EQ(screen.State().mode, 0) << "an MFD opens in the first row";
    EXPECT_EQ(screen.State().entriesPerPage, kMfdViews[0].entriesPerPage);
    for (int press = 1; press <= 2 * kMfdViewCount; ++press) {
        screen.NextMode();
        const int row = press % kMfdViewCount;
        EXPECT_EQ(screen.State().mode, row) << "after " << press << " presses";
        EXPECT_EQ(screen.State().entriesPerPage, kMfdViews[row].entriesPerPage) << kMfdViews[row].caption;
    }
}

// What the drawing and the paging take for granted of every row.
TEST(ViewTable, EveryRowIsOneTheDrawingAndThePagingCanFollow) {
    for (int row = 0; row < kMfdViewCount; ++row) {
        const MfdView& view = kMfdViews[row];
        SCOPED_TRACE(view.caption);
        EXPECT_NE(std::string(view.caption), "");
        EXPECT_GT(view.entriesPerPage, 0) << "PRV and NXT step by it";
        EXPECT_NE(view.lines[0], nullptr) << "an entry has a numbered first line";
        EXPECT_NE(view.scroll, nullptr);
        for (std::size_t l = 1; l < MfdView::kMostLines; ++l) {
            if (view.lines[l] != nullptr) {
                EXPECT_NE(view.lines[l - 1], nullptr) << "no gap before line " << l;
            }
        }
        // Views that share a scroll position page the same list, or a page of one
        // would be a position the other's list does not have.
        for (int other = 0; other < kMfdViewCount; ++other) {
            if (kMfdViews[other].scroll == view.scroll) {
                EXPECT_EQ(kMfdViews[other].lines[0], view.lines[0]) << kMfdViews[other].caption;
            }
        }
    }
    // The names code and tests give the rows.
    EXPECT_EQ(std::string(kMfdViews[kVariables].caption), "Variables:");
    EXPECT_EQ(std::string(kMfdViews[kActivity].caption), "Activity:");
    EXPECT_EQ(std::string(kMfdViews[kData].caption), "Data:");
}

}  // namespace
