// The stand-in host's public interface beside the SDK (host/include): what a host
// program (the tests, the headless runner) does where the simulator's own user
// interface would act. The host's inner parts (the rooms of host/, drawn in
// docs/architecture.md) are its own.
//
// The host tree is the simulator's folder: the host runs with it as the current
// directory, loads plug-ins by paths relative to it and writes Orbiter.log there.
// A simulation runs from StartSimulation to EndSimulation; Step runs its frames.
// MFDs are addressed by vessel and position, one per pair, and exist only
// while a simulation runs. Every call belongs on the simulation thread (the
// caller's one thread).
//
// Order of events, which plug-ins may rely on (the simulator's own):
//  - LoadModule: the library's entry point runs and calls InitLib, which writes
//    the module's line to the log and calls InitModule.
//  - UnloadModule: the library's open MFDs are closed, its module objects (which
//    the host never deletes) and its modes are dropped, then the library is
//    unloaded, which runs its entry point's detach (ExitModule).
//  - StartSimulation: clbkFocusChanged(focus, null) (to the focus vessel too),
//    then clbkSimulationStart.
//  - Each frame: its times are set; unless paused, clbkPreStep to the modules
//    then to the vessels, the vessels' state update, clbkPostStep to the modules
//    then to the vessels, clbkAnimate to the vessels registered for it
//    (RegisterAnimation); then the deletions oapiDeleteVessel asked for. A
//    paused frame sends no pre- or post-step; its system time still advances and
//    its deletions still happen.
//  - A vessel's deletion: clbkDeleteVessel to every module while the handle is
//    valid, then the vessel's MFDs are closed, its module's ovcExit called, and
//    the vessel goes.
//  - A vessel made during a simulation: clbkNewVessel to every module once its
//    module has set it up (ovcInit, clbkSetClassCaps, clbkPostCreation, and
//    clbkVisualCreated for its visual, which the stand-in makes at once; the
//    visual goes with clbkVisualDestroyed before ovcExit).
//  - EndSimulation: the deletions still asked for, every MFD closed, then
//    clbkSimulationEnd to every module.
//  - An MFD opens with OAPI_MSG_MFD_OPENEDEX, then OAPI_MSG_MFD_OPENED when the
//    first answers none; the answer is cast to MFD2, given its character cell
//    and its RecallStatus called. It closes with StoreStatus,
//    OAPI_MSG_MFD_CLOSED and delete through its virtual destructor. A mode
//    selected in place of another (SelectMfdMode, oapiOpenMFD) closes the old
//    one that way first.
//  - The SDK's MFD functions (oapiSendMFDKey, oapiOpenMFD, ...) work the MFDs
//    of the focus vessel, by position, as the simulator's cockpit does.
#ifndef VARX_HOST_HOSTAPP_H
#define VARX_HOST_HOSTAPP_H

// The host program's four uses of the stand-in, one header each:
#include "host_world.h"     // populating the world: tree, log, modules, vessels, scenarios
#include "host_frames.h"    // driving the frames: simulation, steps, pause, time acceleration
#include "host_cockpit.h"   // acting as the user: MFDs, their keys and buttons, input boxes, commands
#include "host_records.h"   // reading what was drawn and recorded

#endif
