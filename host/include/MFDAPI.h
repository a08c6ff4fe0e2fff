// Our declaration of the host's MFD interface: MFD modes, the MFD base classes and
// the button and key codes an MFD receives.
#ifndef MFDAPI_H
#define MFDAPI_H

#include "OrbiterAPI.h"
#include "DrawAPI.h"

class VESSEL;
class Instrument_User;   // the host's MFD instrument that holds a plug-in's MFD

// Messages to a mode's message procedure (UINT msg, UINT mfd, WPARAM, LPARAM).
// OPENEDEX comes first, with the MFDMODEOPENSPEC* in WPARAM and the VESSEL* in
// LPARAM; when the procedure answers 0, OPENED follows, with the width in the low
// and the height in the high 16 bits of WPARAM. Either answers the new MFD's
// address. CLOSED tells that the MFD at position mfd is about to go.
#define OAPI_MSG_MFD_OPENED   1
#define OAPI_MSG_MFD_CLOSED   2
#define OAPI_MSG_MFD_OPENEDEX 4

// Mouse event bits of ConsumeButton.
#define PANEL_MOUSE_LBDOWN    0x01
#define PANEL_MOUSE_RBDOWN    0x02
#define PANEL_MOUSE_LBPRESSED 0x10
#define PANEL_MOUSE_RBPRESSED 0x20

// Key codes (keyboard scan codes) of the keys the modules here use.
#define OAPI_KEY_R 0x13
#define OAPI_KEY_P 0x19
#define OAPI_KEY_S 0x1F
#define OAPI_KEY_F 0x21
#define OAPI_KEY_N 0x31
#define OAPI_KEY_M 0x32

typedef struct {
    char* name;       // mode name
    DWORD key;        // selection key
    void* context;    // handed back to the mode, not used by the host
    OAPI_MSGTYPE (*msgproc)(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);
} MFDMODESPECEX;

typedef struct {
    int w, h;                 // display size in pixels
    MFDMODESPECEX* spec;      // the mode being opened
} MFDMODEOPENSPEC;

// One entry of an MFD's button menu, packed as the host reads it.
#pragma pack(push, 1)
typedef struct {
    const char* line1;
    const char* line2;   // may be null
    char selchar;
} MFDBUTTONMENU;
#pragma pack(pop)

// Registers an MFD mode; answers its identifier.
OAPIFUNC int oapiRegisterMFDMode(MFDMODESPECEX& spec);
OAPIFUNC bool oapiUnregisterMFDMode(int id);

// An MFD instance. The host creates it through the mode's message procedure,
// then sets its character cell (cw, ch), and destroys it through the virtual
// destructor when the MFD closes or switches mode.
class OAPIFUNC MFD {
    friend class Instrument_User;

public:
    MFD(DWORD w, DWORD h, VESSEL* vessel);
    virtual ~MFD();
    virtual void Update(HDC hDC) = 0;
    virtual bool ConsumeKeyBuffered(DWORD key);
    virtual bool ConsumeKeyImmediate(char* kstate);
    virtual bool ConsumeButton(int bt, int event);
    // The label of a button, or null when the button is not used.
    virtual char* ButtonLabel(int bt);
    // Stores the menu (when menu is not null) and answers its length.
    virtual int ButtonMenu(const MFDBUTTONMENU** menu) const;
    virtual void WriteStatus(FILEHANDLE scn) const;
    virtual void ReadStatus(FILEHANDLE scn);
    virtual void StoreStatus() const;
    virtual void RecallStatus();

protected:
    DWORD W, H;    // display size in pixels
    DWORD cw, ch;  // character cell of the host's default MFD font
    VESSEL* pV;    // the vessel the MFD belongs to

private:
    Instrument_User* instr;
};

// An MFD that draws on a Sketchpad.
class OAPIFUNC MFD2 : public MFD {
public:
    MFD2(DWORD w, DWORD h, VESSEL* vessel);
    virtual ~MFD2();
    void Update(HDC hDC) {}
    virtual bool Update(oapi::Sketchpad* skp) { return false; }
    // Draws the title at the top left, in the host's title colour, which stays set.
    void Title(oapi::Sketchpad* skp, const char* title) const;
};

#endif
