// ==============================================================
// Drawing helpers shared by the gauge MFDs (GDI)
// ==============================================================

#ifndef __MFDDRAW_H
#define __MFDDRAW_H

#include "orbiterapi.h"

// A horizontal bar gauge: frame, filled part and its percentage
void DrawBarGauge (HDC hDC, int x0, int y0, int x1, int y1, double frac, COLORREF col);

// A caption at the given point, centred
void CentreText (HDC hDC, int x, int y, const char *text);

#endif // !__MFDDRAW_H
