// VarnexMFD_Screen: what one open MFD of the monitor's mode shows and does.
//
// The host makes an MFD of the mode (VarnexMFD, varnex_mfd.cpp) each time an MFD
// switches to it and destroys it when the MFD closes or switches away; each one
// has a screen of its own, made and released with it. What the user chose lives
// in the MfdState record of its (vessel, position), shared with the registry in
// MonitorData, so it survives re-opening; the scroll positions live in
// MonitorData and are shared by all screens. The screen keeps its record alive
// itself, so a record removed while the MFD is open stays valid until it goes.
// What each view shows and how it pages is its row of kMfdViews (mfd_views.h).
#ifndef VARNEX_MFD_VARNEX_MFD_SCREEN_H
#define VARNEX_MFD_VARNEX_MFD_SCREEN_H

#include "host_abi.h"

#include <memory>

class MonitorData;
struct MfdState;
struct MfdView;

class VarnexMFD_Screen {
public:
    VarnexMFD_Screen(DWORD w, DWORD h, VESSEL* vessel, UINT position);
    ~VarnexMFD_Screen();
    VarnexMFD_Screen(const VarnexMFD_Screen&) = delete;
    VarnexMFD_Screen& operator=(const VarnexMFD_Screen&) = delete;

    bool ConsumeKeyBuffered(DWORD key);
    bool ConsumeButton(int bt, int event);
    char* ButtonLabel(int bt);
    int ButtonMenu(const MFDBUTTONMENU** menu) const;
    // Draws the page on the surface of the host's Update; always true. A list
    // that shrank below the shared scroll position is paged back to first.
    bool Update(const VmfdSurface& surface);

    // The five actions of the buttons and keys.
    void NextMode();     // MOD: the next view of kMfdViews, after the last the first
    void PrevPage();     // PRV
    void NextPage();     // NXT
    void ResetLog();     // RST: empties the core's activity log
    void ToggleFont();   // FNT: list in the small or the large font

    const MfdState& State() const { return *state_; }

private:
    // The view shown, its list's length (of its first line) and its scroll position.
    const MfdView& View() const;
    int ListLength() const;
    int* Scroll();
    void PrintAt(const VmfdSurface& surface, unsigned column, unsigned row, const char* text);

    MonitorData* data_;
    std::shared_ptr<MfdState> state_;
    oapi::Font* largeFont_ = nullptr;
    oapi::Font* smallFont_ = nullptr;
};

#endif
