// MfdState: what the user chose on the MFD at one (vessel, position), kept for the
// rest of the simulation so that re-opening the MFD brings the same view back.
#ifndef VARNEX_MFD_MFD_STATE_H
#define VARNEX_MFD_MFD_STATE_H

#include "button_page.h"
#include "mfd_views.h"

// The views by the names code and tests give them: rows of kMfdViews
// (mfd_views.h), whose order these follow. A new view needs no name here.
enum MonitorMode { kVariables = 0, kActivity = 1, kData = 2 };

struct MfdState {
    VarnexMFD_Buttons buttons;
    int mode = kVariables;     // the row of kMfdViews shown
    int entriesPerPage = kMfdViews[kVariables].entriesPerPage;   // that row's, set with the mode: 6 in Data
    int smallFont = 0;         // 1: the list in the small font
};

#endif
