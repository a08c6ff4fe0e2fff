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

// Mouse event bits of ConsumeButton and oapiProcessMFDButton.
#define PANEL_MOUSE_IGNORE    0x00
#define PANEL_MOUSE_LBDOWN    0x01
#define PANEL_MOUSE_RBDOWN    0x02
#define PANEL_MOUSE_LBUP      0x04
#define PANEL_MOUSE_RBUP      0x08
#define PANEL_MOUSE_LBPRESSED 0x10
#define PANEL_MOUSE_RBPRESSED 0x20
#define PANEL_MOUSE_DOWN      0x03
#define PANEL_MOUSE_UP        0x0C
#define PANEL_MOUSE_PRESSED   0x30
#define PANEL_MOUSE_ONREPLAY  0x40

// Key codes (keyboard scan codes) of ConsumeKeyBuffered and oapiSendMFDKey.
#define OAPI_KEY_ESCAPE        0x01
#define OAPI_KEY_1             0x02
#define OAPI_KEY_2             0x03
#define OAPI_KEY_3             0x04
#define OAPI_KEY_4             0x05
#define OAPI_KEY_5             0x06
#define OAPI_KEY_6             0x07
#define OAPI_KEY_7             0x08
#define OAPI_KEY_8             0x09
#define OAPI_KEY_9             0x0A
#define OAPI_KEY_0             0x0B
#define OAPI_KEY_MINUS         0x0C
#define OAPI_KEY_EQUALS        0x0D
#define OAPI_KEY_BACK          0x0E
#define OAPI_KEY_TAB           0x0F
#define OAPI_KEY_Q             0x10
#define OAPI_KEY_W             0x11
#define OAPI_KEY_E             0x12
#define OAPI_KEY_R             0x13
#define OAPI_KEY_T             0x14
#define OAPI_KEY_Y             0x15
#define OAPI_KEY_U             0x16
#define OAPI_KEY_I             0x17
#define OAPI_KEY_O             0x18
#define OAPI_KEY_P             0x19
#define OAPI_KEY_LBRACKET      0x1A
#define OAPI_KEY_RBRACKET      0x1B
#define OAPI_KEY_RETURN        0x1C
#define OAPI_KEY_LCONTROL      0x1D
#define OAPI_KEY_A             0x1E
#define OAPI_KEY_S             0x1F
#define OAPI_KEY_D             0x20
#define OAPI_KEY_F             0x21
#define OAPI_KEY_G             0x22
#define OAPI_KEY_H             0x23
#define OAPI_KEY_J             0x24
#define OAPI_KEY_K             0x25
#define OAPI_KEY_L             0x26
#define OAPI_KEY_SEMICOLON     0x27
#define OAPI_KEY_APOSTROPHE    0x28
#define OAPI_KEY_GRAVE         0x29
#define OAPI_KEY_LSHIFT        0x2A
#define OAPI_KEY_BACKSLASH     0x2B
#define OAPI_KEY_Z             0x2C
#define OAPI_KEY_X             0x2D
#define OAPI_KEY_C             0x2E
#define OAPI_KEY_V             0x2F
#define OAPI_KEY_B             0x30
#define OAPI_KEY_N             0x31
#define OAPI_KEY_M             0x32
#define OAPI_KEY_COMMA         0x33
#define OAPI_KEY_PERIOD        0x34
#define OAPI_KEY_SLASH         0x35
#define OAPI_KEY_RSHIFT        0x36
#define OAPI_KEY_MULTIPLY      0x37
#define OAPI_KEY_LALT          0x38
#define OAPI_KEY_SPACE         0x39
#define OAPI_KEY_CAPITAL       0x3A
#define OAPI_KEY_F1            0x3B
#define OAPI_KEY_F2            0x3C
#define OAPI_KEY_F3            0x3D
#define OAPI_KEY_F4            0x3E
#define OAPI_KEY_F5            0x3F
#define OAPI_KEY_F6            0x40
#define OAPI_KEY_F7            0x41
#define OAPI_KEY_F8            0x42
#define OAPI_KEY_F9            0x43
#define OAPI_KEY_F10           0x44
#define OAPI_KEY_NUMLOCK       0x45
#define OAPI_KEY_SCROLL        0x46
#define OAPI_KEY_NUMPAD7       0x47
#define OAPI_KEY_NUMPAD8       0x48
#define OAPI_KEY_NUMPAD9       0x49
#define OAPI_KEY_SUBTRACT      0x4A
#define OAPI_KEY_NUMPAD4       0x4B
#define OAPI_KEY_NUMPAD5       0x4C
#define OAPI_KEY_NUMPAD6       0x4D
#define OAPI_KEY_ADD           0x4E
#define OAPI_KEY_NUMPAD1       0x4F
#define OAPI_KEY_NUMPAD2       0x50
#define OAPI_KEY_NUMPAD3       0x51
#define OAPI_KEY_NUMPAD0       0x52
#define OAPI_KEY_DECIMAL       0x53
#define OAPI_KEY_OEM_102       0x56
#define OAPI_KEY_F11           0x57
#define OAPI_KEY_F12           0x58
#define OAPI_KEY_NUMPADENTER   0x9C
#define OAPI_KEY_RCONTROL      0x9D
#define OAPI_KEY_DIVIDE        0xB5
#define OAPI_KEY_SYSRQ         0xB7
#define OAPI_KEY_RALT          0xB8
#define OAPI_KEY_PAUSE         0xC5
#define OAPI_KEY_HOME          0xC7
#define OAPI_KEY_UP            0xC8
#define OAPI_KEY_PRIOR         0xC9
#define OAPI_KEY_LEFT          0xCB
#define OAPI_KEY_RIGHT         0xCD
#define OAPI_KEY_END           0xCF
#define OAPI_KEY_DOWN          0xD0
#define OAPI_KEY_NEXT          0xD1
#define OAPI_KEY_INSERT        0xD2
#define OAPI_KEY_DELETE        0xD3

// MFD positions of the functions below (0 to 11), and the mode of none.
#define MFD_LEFT 0
#define MFD_RIGHT 1
#define MFD_NONE (-1)

// A mode as the older registration gives it.
typedef struct {
    char* name;       // mode name
    DWORD key;        // selection key
    OAPI_MSGTYPE (*msgproc)(UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);
} MFDMODESPEC;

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
OAPIFUNC int oapiRegisterMFDMode(MFDMODESPEC& spec);
OAPIFUNC bool oapiUnregisterMFDMode(int id);

// The MFDs of the focus vessel's cockpit, by position (mfd), and the modes.
// A buffered key to the MFD: 1 when it consumed the key, 0 otherwise.
OAPIFUNC int oapiSendMFDKey(int mfd, DWORD key);
// Hands msg and data to every open MFD of the mode; answers how many it reached.
OAPIFUNC int oapiBroadcastMFDMessage(int mode, int msg, void* data);
// Has the host read the MFD's button labels again (of hVessel's cockpit; 0: the focus vessel's).
OAPIFUNC void oapiRefreshMFDButtons(int mfd, OBJHANDLE hVessel = 0);
// A mouse event on button bt of the MFD; true when it consumed it.
OAPIFUNC bool oapiProcessMFDButton(int mfd, int bt, int event);
// The mode open at the position, or MFD_NONE.
OAPIFUNC int oapiGetMFDMode(int mfd);
// Opens the mode at the position, in place of what is open there.
OAPIFUNC void oapiOpenMFD(int mode, int mfd);
// Turns the MFD off, or on again in its last mode.
OAPIFUNC void oapiToggleMFD_on(int mfd);
// Takes the mode out of the selection for the focus vessel, until the focus changes.
OAPIFUNC void oapiDisableMFDMode(int mode);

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
    inline DWORD GetWidth() const { return W; }
    inline DWORD GetHeight() const { return H; }
    // Draws the title at the top left, in the host's title colour, which stays set.
    void Title(oapi::Sketchpad* skp, const char* title) const;
    // The MFD's own drawing tools, which the host keeps: colidx 0 to 4 (green,
    // yellow, white, red, blue), intens 0 bright or 1 dim, style as oapiCreatePen's;
    // fontidx 0 the default font, 1 and 2 smaller ones.
    oapi::Pen* GetDefaultPen(DWORD colidx, DWORD intens = 0, DWORD style = 1) const;
    oapi::Font* GetDefaultFont(DWORD fontidx) const;
    DWORD GetDefaultColour(DWORD colidx, DWORD intens = 0) const;
};

#endif
