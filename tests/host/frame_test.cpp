// The host's frames: their order, their clock, pause and time acceleration, and
// deletions with the simulator's timing. The recorders log what they get and
// what the host answers during it (recorder_module.cpp); "A" acts on vessels'
// names, "B" witnesses.
#include "world_fixture.h"

namespace {

using Frames = WorldTest;

// Ship is given the class TestVessel and so logs the "V" lines, while Doomed has no class and logs
// none. A deletes Doomed during the first pre-step; the second frame shows that neither recorder
// mentions it again.
TEST_F(Frames, RunPreStepUpdatePostStepThenTheDeletions) {
    // The load order matters: A's line precedes B's at each callback, so swapping these two lines
    // would change the expected log.
    Load("RecorderA");
    Load("RecorderB");
    OBJHANDLE ship = Vessel("Ship", "TestVessel");
    OBJHANDLE doomed = Vessel("Doomed");
    ASSERT_TRUE(simSetFocus(ship));
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simhost::Step(0.1));
    EXPECT_FALSE(simhost::IsLive(doomed));
    ASSERT_TRUE(simhost::Step(0.1));
    // All three recorders' lines are fetched in one list, so that the order between modules and
    // vessel is compared too, not just each one's own sequence.
    EXPECT_EQ(NewLines({"A ", "B ", "V "}),
              (Lines{
                  "V Ship clbkSetClassCaps",
                  "V Ship clbkPostCreation, class TestVessel",
                  // The focus, to the vessel then to the modules, before the start.
                  "V Ship clbkFocusChanged gets Ship -",
                  "A focus Ship -",
                  "B focus Ship -",
                  "A start",
                  "B start",
                  // A frame's times are set at its start: the step's end.
                  "A pre t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                  "A deletes Doomed: true",
                  "B pre t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                  "V Ship clbkPreStep 0.1 0.1",
                  "A post t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                  "B post t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                  // Deleted in a pre-step, it is valid until the frame's post-steps are over ...
                  "B post sees Doomed as 10 Doomed",
                  "V Ship clbkPostStep 0.1 0.1",
                  // ... and goes after every one of them.
                  "A delete Doomed (a vessel still)",
                  "B delete Doomed (a vessel still)",
                  "A pre t=0.2 dt=0.1 sim=0.2/0.1 sys=0.2/0.1",
                  "B pre t=0.2 dt=0.1 sim=0.2/0.1 sys=0.2/0.1",
                  "V Ship clbkPreStep 0.2 0.1",
                  "A post t=0.2 dt=0.1 sim=0.2/0.1 sys=0.2/0.1",
                  "B post t=0.2 dt=0.1 sim=0.2/0.1 sys=0.2/0.1",
                  "V Ship clbkPostStep 0.2 0.1",
              }));
}

// These are 86400 frames of 0.1 s. The end time is compared exactly, which a clock that kept
// adding 0.1 would fail, because 0.1 has no exact binary form and the rounding errors pile up.
TEST_F(Frames, ManyShortFramesAddUpToTheTimeAskedFor) {
    ASSERT_TRUE(simhost::StartSimulation(51000));
    ASSERT_TRUE(simhost::Step(8640, 0.1));
    EXPECT_EQ(oapiGetSimTime(), 8640);
    EXPECT_EQ(oapiGetSysTime(), 8640);
    // A frame's length is the difference of two ends: as near as that can be.
    EXPECT_NEAR(oapiGetSimStep(), 0.1, 1e-9);
    // The rate is 1 / step, so near 0.1 an error in the step grows by 1 / 0.1² = 100: the 1e-9
    // allowed above becomes 1e-7 here.
    EXPECT_NEAR(oapiGetFrameRate(), 10, 1e-7);
    // 8640 s is a tenth of a day of 86400 s, hence 51000 + 0.1.
    EXPECT_DOUBLE_EQ(oapiGetSimMJD(), 51000.1);
    EXPECT_DOUBLE_EQ(oapiGetSysMJD(), 51000.1);
    EXPECT_DOUBLE_EQ(oapiTime2MJD(86400), 51001);
}

// The first step leaves both clocks at 0.2. The paused step runs three frames of 0.1 that move
// only the system clock, to 0.5, and the last one's system step remains readable as 0.1.
TEST_F(Frames, APausedFrameSendsNoStepsYetSystemTimeAndDeletionsGoOn) {
    Load("RecorderA");
    OBJHANDLE leaving = Vessel("Leaving");
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(simhost::Step(0.2, 0.1));
    simhost::SetPaused(true);
    EXPECT_TRUE(oapiGetPause());
    // Asked for between frames, the deletion waits for the next frame's end.
    ASSERT_TRUE(oapiDeleteVessel(leaving));
    // oapiDeleteVessel returning true means only that the request was taken; the handle stays live
    // until a frame has run.
    EXPECT_TRUE(simhost::IsLive(leaving));
    // Drops what was logged so far, the start and the first frames among it, so that the next list
    // holds the paused frames alone.
    NewLines();
    ASSERT_TRUE(simhost::Step(0.3, 0.1));
    EXPECT_EQ(NewLines({"A "}), (Lines{"A delete Leaving (a vessel still)"}));
    EXPECT_FALSE(simhost::IsLive(leaving));
    EXPECT_DOUBLE_EQ(oapiGetSimTime(), 0.2);
    EXPECT_EQ(oapiGetSimStep(), 0);
    EXPECT_DOUBLE_EQ(oapiGetSysTime(), 0.5);
    EXPECT_DOUBLE_EQ(oapiGetSysStep(), 0.1);
    simhost::SetPaused(false);
    ASSERT_TRUE(simhost::Step(0.1));
    // Simulated time goes on from 0.2 to 0.3 as if there had been no pause, while system time goes
    // from 0.5 to 0.6.
    EXPECT_EQ(NewLines({"A "}), (Lines{"A pause off", "A pre t=0.3 dt=0.1 sim=0.3/0.1 sys=0.6/0.1",
                                       "A post t=0.3 dt=0.1 sim=0.3/0.1 sys=0.6/0.1"}));
}

// The vessel's name is what makes A pause during its pre-step. Simulated time has moved for that
// frame already, so its post-step still follows with the same times.
TEST_F(Frames, AModulesPauseTakesEffectAtOnceAndItsFrameFinishes) {
    Load("RecorderA");
    Vessel("Pauser");
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    ASSERT_TRUE(simhost::Step(0.3, 0.1));
    EXPECT_EQ(NewLines({"A "}), (Lines{
                                     "A pre t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                                     "A pause on",
                                     "A pauses; paused true",
                                     "A post t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                                 }));
    // Of the three frames asked for, only the first moved simulated time; the two paused ones
    // still add 0.1 each to system time.
    EXPECT_DOUBLE_EQ(oapiGetSimTime(), 0.1);
    EXPECT_DOUBLE_EQ(oapiGetSysTime(), 0.3);
}

// The lengths given to Step are simulated time. At acceleration 10 a frame of 0.1 s therefore
// takes 0.1 / 10 = 0.01 s of system time, and two frames end at 0.2 and 0.02.
TEST_F(Frames, UnderTimeAccelerationTheSystemStepIsTheFramesLengthOverIt) {
    Load("RecorderA");
    ASSERT_TRUE(simhost::StartSimulation());
    std::string error;
    // 0.05 lies below the lower limit of 0.1. The refusal leaves no line in the log: the one warp
    // line expected below is that of the accepted 10.
    EXPECT_FALSE(simhost::SetTimeAcceleration(0.05, &error));
    EXPECT_EQ(error, "the time acceleration must lie between 0.1 and 100000");
    ASSERT_TRUE(simhost::SetTimeAcceleration(10, &error)) << error;
    ASSERT_TRUE(simhost::Step(0.2, 0.1));
    EXPECT_EQ(NewLines({"A "}), (Lines{
                                     "A focus - -",
                                     "A start",
                                     "A warp 10 1",
                                     "A pre t=0.1 dt=0.1 sim=0.1/0.1 sys=0.01/0.01",
                                     "A post t=0.1 dt=0.1 sim=0.1/0.1 sys=0.01/0.01",
                                     "A pre t=0.2 dt=0.1 sim=0.2/0.1 sys=0.02/0.01",
                                     "A post t=0.2 dt=0.1 sim=0.2/0.1 sys=0.02/0.01",
                                 }));
    EXPECT_EQ(oapiGetTimeAcceleration(), 10);
    // The frame rate follows system time: 1 / 0.01 = 100, not the 10 that the simulated step would
    // give.
    EXPECT_DOUBLE_EQ(oapiGetFrameRate(), 100);
    // A new simulation starts at 1 again.
    ASSERT_TRUE(simhost::EndSimulation());
    ASSERT_TRUE(simhost::StartSimulation());
    EXPECT_EQ(oapiGetTimeAcceleration(), 1);
}

// Unlike a pause, the acceleration is still 1 right after A asks for 10. The first frame thus
// keeps a system step of 0.1, and the second adds 0.1 / 10, which makes 0.11. The warp line comes
// between the two frames, before the first pre-step that runs under it.
TEST_F(Frames, AModulesTimeAccelerationTakesEffectAtTheNextFrame) {
    Load("RecorderA");
    Vessel("Warper");
    ASSERT_TRUE(simhost::StartSimulation());
    NewLines();
    ASSERT_TRUE(simhost::Step(0.2, 0.1));
    EXPECT_EQ(NewLines({"A "}), (Lines{
                                     "A pre t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                                     "A asks for warp 10; now 1",
                                     "A post t=0.1 dt=0.1 sim=0.1/0.1 sys=0.1/0.1",
                                     "A warp 10 1",
                                     "A pre t=0.2 dt=0.1 sim=0.2/0.1 sys=0.11/0.01",
                                     "A post t=0.2 dt=0.1 sim=0.2/0.1 sys=0.11/0.01",
                                 }));
}

// No frame runs between the requests and the end, so ending the simulation itself must carry out
// the deletion, and do so before the modules hear of the end. Two accepted requests give a single
// delete line.
TEST_F(Frames, TheDeletionsAskedForStillHappenWhenTheSimulationEnds) {
    Load("RecorderA");
    OBJHANDLE leaving = Vessel("Leaving");
    ASSERT_TRUE(simhost::StartSimulation());
    ASSERT_TRUE(oapiDeleteVessel(leaving));
    ASSERT_TRUE(oapiDeleteVessel(leaving)) << "asked twice, it goes once";
    NewLines();
    ASSERT_TRUE(simhost::EndSimulation());
    EXPECT_EQ(NewLines({"A "}), (Lines{"A delete Leaving (a vessel still)", "A end"}));
    // The vessel is gone by now, so its old handle is refused.
    EXPECT_FALSE(oapiDeleteVessel(leaving));
}

}  // namespace
