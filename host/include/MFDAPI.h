// Our declaration of the host's MFD interface: MFD modes, the MFD base classes and
// the button and key codes an MFD receives.
#ifndef MFDAPI_H
#define MFDAPI_H

#include "OrbiterAPI.h"
#include "DrawAPI.h"

class VESSEL;

// Message to a mode's message procedure: an MFD of the mode is being opened.
// The word parameter packs width (low 16 bits) and height (high 16 bits), the long
// parameter is the VESSEL*; the procedure answers the new MFD.
#define OAPI_MSG_MFD_OPENED 1

// The message procedure's result carries the new MFD's address: an int on the
// simulator's 32-bit platform, widened to pointer size elsewhere.
#ifdef _WIN32
#  define OAPI_MSGTYPE int
#else
#  define OAPI_MSGTYPE std::intptr_t
#endif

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

// One entry of an MFD's button menu.
typedef struct {
    const char* line1;
    const char* line2;   // may be null
    char selchar;
} MFDBUTTONMENU;

// Registers an MFD mode; answers its identifier.
OAPIFUNC int oapiRegisterMFDMode(MFDMODESPECEX& description);
OAPIFUNC bool oapiUnregisterMFDMode(int mode);

// An MFD instance. The host creates it through the mode's message procedure and
// destroys it through the virtual destructor when the MFD closes or switches mode.
class OAPIFUNC MFD {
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
    virtual void ReadStatus(FILEHANDLE scn);
    virtual void WriteStatus(FILEHANDLE scn) const;
    virtual void StoreStatus() const;
    virtual void RecallStatus();

protected:
    DWORD W, H;    // display size in pixels
    VESSEL* pV;    // the vessel the MFD belongs to
};

// An MFD that draws on a Sketchpad.
class OAPIFUNC MFD2 : public MFD {
public:
    MFD2(DWORD w, DWORD h, VESSEL* vessel);
    ~MFD2() override;
    void Update(HDC hDC) override;
    virtual bool Update(oapi::Sketchpad* skp);
    // Draws the title in the upper left corner.
    bool Title(oapi::Sketchpad* skp, const char* title) const;

protected:
    DWORD cw, ch;  // character cell of the host's default MFD font
};

#endif
