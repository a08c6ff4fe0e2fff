// ==============================================================
// GaugeMFD: propellant and thrust at a glance, drawn with GDI
// ==============================================================

#ifndef __GAUGEMFD_H
#define __GAUGEMFD_H

class GaugeMFD: public MFD {
public:
	GaugeMFD (DWORD w, DWORD h, VESSEL *vessel);
	~GaugeMFD ();
	bool ConsumeKeyBuffered (DWORD key);
	bool ConsumeButton (int bt, int event);
	char *ButtonLabel (int bt);
	int  ButtonMenu (const MFDBUTTONMENU **menu) const;
	void Update (HDC hDC);
	static OAPI_MSGTYPE MsgProc (UINT msg, UINT mfd, WPARAM wparam, LPARAM lparam);

private:
	bool showGrid;    // the scale behind the gauges
	HPEN hGridPen;
};

#endif // !__GAUGEMFD_H
