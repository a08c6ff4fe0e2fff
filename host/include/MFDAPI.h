// Our declaration of the host's MFD interface: MFD modes, the MFD base classes and
// the button codes an MFD receives (its key codes are OrbiterAPI.h's).
#ifndef MFDAPI_H
#define MFDAPI_H

#include "OrbiterAPI.h"
#include "DrawAPI.h"

class VESSEL;
class Instrument_User;   // the host's MFD instrument that holds a plug-in's MFD

// In OrbiterAPI.h, as the published SDK has them: the messages to a mode's
// message procedure (OAPI_MSG_MFD_*), the mouse event bits of ConsumeButton
// (PANEL_MOUSE_*), the MFD positions, MFDMODESPEC, MFDMODEOPENSPEC,
// MFDBUTTONMENU and the MFD functions.

// An MFD instance. The host creates it through the mode's message procedure,
// then sets its character cell (cw, ch), and destroys it through the virtual
// destructor when the MFD closes or switches mode. An MFD that is not an MFD2
// draws with the GDI: the host hands Update the device context of the frame's
// Sketchpad.
class OAPIFUNC MFD {
    friend class Instrument_User;

public:
    MFD(DWORD w, DWORD h, VESSEL* vessel);
    virtual ~MFD();
    virtual void Update(HDC hDC) = 0;
    // Has the host redraw the display, and read the button labels again.
    void InvalidateDisplay();
    void InvalidateButtons();
    // Draws the title at the top left, in the host's title colour, which stays set.
    void Title(HDC hDC, const char* title) const;
    // Selects one of the MFD's own pens (i: colour i % 5 of green, yellow,
    // white, red and blue, bright for i below 5, dim from 5 to 9; solid, one
    // pixel) or fonts (0 the default font, 1 and 2 smaller ones) into the
    // device context; answers what was selected before, null for an index past them.
    HPEN SelectDefaultPen(HDC hDC, DWORD i) const;
    HFONT SelectDefaultFont(HDC hDC, DWORD i) const;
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
    inline DWORD GetWidth() const { return W; }
    inline DWORD GetHeight() const { return H; }
    void Update(HDC hDC) {}
    virtual bool Update(oapi::Sketchpad* skp) { return false; }
    // Draws the title at the top left, in the host's title colour, which stays set.
    void Title(oapi::Sketchpad* skp, const char* title) const;
    // The MFD's own drawing tools, which the host keeps: colidx 0 to 4 (green,
    // yellow, white, red, blue), intens 0 bright or 1 dim, style as oapiCreatePen's;
    // fontidx 0 the default font, 1 and 2 smaller ones.
    oapi::Pen* GetDefaultPen(DWORD colidx, DWORD intens = 0, DWORD style = 1) const;
    oapi::Font* GetDefaultFont(DWORD fontidx) const;
    DWORD GetDefaultColour(DWORD colidx, DWORD intens = 0) const;
};

// An MFD of graphs, drawn with the GDI. Each graph (AddGraph) holds plots
// (AddPlot) of ndata values of data against the abscissae absc (null: the
// index 0 to ndata - 1), in a default MFD colour col (as SelectDefaultPen's i);
// ofs, when given, is where the ring of values starts: the plot reads
// data[(ofs + i) % ndata]. The plot arrays stay the caller's. An axis is 0, the
// abscissa, or 1, the data; each goes from its minimum to its maximum, set
// (SetRange) or found from the plots (SetAutoRange: all of them, or plot p
// alone), with ticks at round steps (SetAutoTicks). Plot draws graph g between
// the rows h0 and h1 of the display, with its axes, their titles and ticks,
// and the title above.
class GraphMFD : public MFD {
public:
    struct GRAPH {
        struct PLOT {
            float* absc;
            float* data;
            int ndata;
            int col;
            int* ofs;
        };
        int nplot;
        struct PLOT* plot;
        float absc_min, absc_max;
        float data_min, data_max;
        float absc_dtick, absc_tickmin, absc_tickscale;
        float data_dtick, data_tickmin, data_tickscale;
        int absc_minortick, data_minortick;
        char absc_title[64];
        char data_title[64];
    };
    OAPIFUNC GraphMFD(DWORD w, DWORD h, VESSEL* vessel);
    // The graphs are the host's: it frees them when it has deleted the MFD.
    // (The simulator exports no destructor of GraphMFD: its members are
    // imported one by one, and this one is the header's.)
    ~GraphMFD() {}
    OAPIFUNC int AddGraph();
    OAPIFUNC void AddPlot(int g, float* absc, float* data, int ndata, int col, int* ofs = 0);
    OAPIFUNC void SetRange(int g, int axis, float rmin, float rmax);
    OAPIFUNC void SetAutoRange(int g, int axis, int p = -1);
    OAPIFUNC void SetAutoTicks(int g, int axis);
    OAPIFUNC void SetAxisTitle(int g, int axis, char* title);
    OAPIFUNC void Plot(HDC hDC, int g, int h0, int h1, const char* title = 0);
    // The least and the greatest of the ndata values at d.
    OAPIFUNC void FindRange(float* d, int ndata, float& dmin, float& dmax) const;

protected:
    int ngraph;
    struct GRAPH* graph;
};

class Instrument;   // the host's instrument behind an external MFD

// Where an MFD display lies and its buttons: MFDSPEC, in OrbiterAPI.h.

// An MFD display of a plug-in's own window or panel, which shows the modes of
// the focus vessel's MFDs. The stand-in host has no displays of its own: an
// external MFD is made and kept, shows no mode and is never drawn.
class OAPIFUNC ExternMFD {
public:
    ExternMFD(const MFDSPEC& spec);
    virtual ~ExternMFD();
    UINT_PTR Id() const;
    bool Active() const;
    OBJHANDLE GetVessel() const;
    virtual void SetVessel(OBJHANDLE hV);
    SURFHANDLE GetDisplaySurface() const;
    const char* GetButtonLabel(int bt) const;
    bool ProcessButton(int bt, int event);
    bool SendKey(DWORD key);
    bool Resize(const MFDSPEC& spec);
    bool SetMode(int mode);
    bool OpenModeHelp() const;
    virtual void clbkUpdate();
    virtual void clbkRefreshDisplay(SURFHANDLE hSurf);
    virtual void clbkRefreshButtons();
    virtual void clbkFocusChanged(OBJHANDLE hFocus);

protected:
    OBJHANDLE hVessel;
    int DW, DH;
    int pmode;
    int nbt1, nbt2;
    int bty0, btdy;
    int btpressed;

public:
    Instrument* instr;
};

#endif
