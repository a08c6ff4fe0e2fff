// VarnexMFD: one open MFD of the monitor's mode.
//
// The instance is short-lived: the host makes one each time an MFD switches to
// the mode and destroys it when the MFD closes or switches away. What the user
// chose lives in the MfdState record of its (vessel, position), shared with the
// registry in MonitorData, so it survives re-opening; the scroll positions live in
// MonitorData and are shared by all instances. The instance keeps its record
// alive itself, so a record removed while the MFD is open stays valid until the
// instance goes.
#ifndef VARNEX_MFD_VARNEX_MFD_H
#define VARNEX_MFD_VARNEX_MFD_H

#include "Orbitersdk.h"

#include <memory>

class MonitorData;
struct MfdState;

class VarnexMFD : public MFD2 {
public:
    VarnexMFD(DWORD w, DWORD h, VESSEL* vessel, UINT position);
    ~VarnexMFD() override;
    VarnexMFD(const VarnexMFD&) = delete;
    VarnexMFD& operator=(const VarnexMFD&) = delete;

    bool ConsumeKeyBuffered(DWORD key) override;
    bool ConsumeButton(int bt, int event) override;
    char* ButtonLabel(int bt) override;
    int ButtonMenu(const MFDBUTTONMENU** menu) const override;
    // Nothing of the monitor is read from or written to scenario files.
    void ReadStatus(FILEHANDLE scn) override;
    void WriteStatus(FILEHANDLE scn) const override;
    using MFD2::Update;
    bool Update(oapi::Sketchpad* skp) override;

    // The five actions of the buttons and keys.
    void NextMode();     // MOD: Variables, Activity, Data, Variables, ...
    void PrevPage();     // PRV
    void NextPage();     // NXT
    void ResetLog();     // RST: empties the core's activity log
    void ToggleFont();   // FNT: list in the small or the large font

    const MfdState& State() const { return *state_; }

private:
    // The list the current mode pages through, and its scroll position.
    int* Scroll();
    int ListLength() const;
    void PrintAt(unsigned column, unsigned row, const char* text);

    MonitorData* data_;
    std::shared_ptr<MfdState> state_;
    oapi::Font* largeFont_ = nullptr;
    oapi::Font* smallFont_ = nullptr;
    oapi::Sketchpad* skp_ = nullptr;   // during Update only
};

#endif
