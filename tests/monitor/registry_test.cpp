// The per-MFD records: one per vessel and position, kept across re-opening,
// dropped with their vessel or the simulation, and safe for an MFD still open.
#include "host_abi.h"
#include "mfd_state.h"
#include "module.h"
#include "monitor_data.h"
#include "monitor_fixture.h"
#include "varnex_mfd_screen.h"

#include <memory>

using namespace monitortest;

namespace {

class Registry : public CoreInTree {
protected:
    void SetUp() override {
        CoreInTree::SetUp();
        g_monitorData = nullptr;
        v1 = oapiGetVesselInterface(gl01);
        v2 = oapiGetVesselInterface(gl02);
    }
    void TearDown() override {
        delete g_monitorData;
        g_monitorData = nullptr;
        EXPECT_EQ(simhost::LiveFonts(), 0);
        CoreInTree::TearDown();
    }
    std::unique_ptr<VarnexMFD_Screen> Open(VESSEL* v, UINT position) {
        return std::make_unique<VarnexMFD_Screen>(256, 256, v, position);
    }
    std::size_t Records() const { return g_monitorData ? g_monitorData->MfdStates().size() : 0; }

    VESSEL *v1 = nullptr, *v2 = nullptr;
};

TEST_F(Registry, OneRecordPerVesselAndPositionKeptAcrossReopening) {
    auto first = Open(v1, 0);
    MonitorData* shared = g_monitorData;
    ASSERT_NE(shared, nullptr) << "the first MFD makes the shared data";
    first->NextMode();
    first->ToggleFont();
    const MfdState* record = &first->State();
    first.reset();
    auto again = Open(v1, 0);
    EXPECT_EQ(&again->State(), record);
    EXPECT_EQ(again->State().mode, kActivity);
    EXPECT_EQ(again->State().smallFont, 1);
    auto secondPosition = Open(v1, 1);
    auto otherVessel = Open(v2, 0);
    EXPECT_EQ(secondPosition->State().mode, kVariables);
    EXPECT_EQ(otherVessel->State().entriesPerPage, 10);
    EXPECT_EQ(g_monitorData, shared) << "later MFDs share it";
    EXPECT_EQ(Records(), 3u);
    EXPECT_EQ(simhost::LiveFonts(), 6);
}

TEST_F(Registry, AVesselsDeletionDropsItsRecordsOnly) {
    Open(v1, 0);
    Open(v1, 1);
    Open(v2, 0);
    ASSERT_EQ(Records(), 3u);
    OBJHANDLE stranger = simCreateVessel("stranger");
    VmfdDeleteVessel(stranger);
    EXPECT_EQ(Records(), 3u) << "a vessel without records";
    VmfdDeleteVessel(gl01);
    ASSERT_EQ(Records(), 1u) << "both positions of GL-01";
    EXPECT_EQ(g_monitorData->MfdStates()[0].vessel, v2);
    simDeleteObject(stranger);
}

TEST_F(Registry, AnMfdOpenWhenItsRecordIsDroppedKeepsWorking) {
    auto open = Open(v1, 0);
    open->NextMode();
    VmfdSimulationEnd();
    EXPECT_EQ(Records(), 0u);
    // The dropped record lives on with the open MFD, and only with it.
    EXPECT_TRUE(open->ConsumeButton(0, PANEL_MOUSE_LBDOWN));
    EXPECT_EQ(open->State().mode, kData);
#ifndef _WIN32
    // (On Windows the host's classes are in the simulator's ABI, which this
    // test's code is not; the plug-in's tests draw through the host there.)
    oapi::Sketchpad skp(nullptr);
    MFD2 host(256, 256, v1);
    const VmfdSurface surface{&skp, &host, 256, 256, 7, 12};
    EXPECT_TRUE(open->Update(surface));
#endif
    EXPECT_STREQ(open->ButtonLabel(4), "FNT");
    auto fresh = Open(v1, 0);
    EXPECT_NE(&fresh->State(), &open->State());
    EXPECT_EQ(fresh->State().mode, kVariables);
    std::weak_ptr<MfdState> dropped;
    {
        // Only the registry's copy and fresh's remain of the new record.
        dropped = g_monitorData->FindState(v1, 0);
    }
    VmfdDeleteVessel(gl01);
    fresh.reset();
    EXPECT_TRUE(dropped.expired()) << "the last owner released it";
}

TEST_F(Registry, NotificationsBeforeTheFirstMfdChangeNothing) {
    VmfdPreStep(10);
    VmfdDeleteVessel(gl01);
    VmfdSimulationEnd();
    EXPECT_EQ(g_monitorData, nullptr);
}

}  // namespace
