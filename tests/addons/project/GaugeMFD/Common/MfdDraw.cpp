// ==============================================================
// Drawing helpers shared by the gauge MFDs (GDI)
// ==============================================================

#include <windows.h>
#include "MFDDraw.h"

void DrawBarGauge (HDC hDC, int x0, int y0, int x1, int y1, double frac, COLORREF col)
{
	// Limiting frac keeps the filled part inside the frame and the printed figure between 0% and
	// 100%.
	if (frac < 0.0) frac = 0.0;
	if (frac > 1.0) frac = 1.0;
	HPEN hPen = CreatePen (PS_SOLID, 1, col);
	HBRUSH hBrush = CreateSolidBrush (col);
	HPEN hOldPen = (HPEN)SelectObject (hDC, hPen);
	HBRUSH hOldBrush = (HBRUSH)SelectObject (hDC, GetStockObject (NULL_BRUSH));
	Rectangle (hDC, x0, y0, x1, y1);
	SelectObject (hDC, hBrush);
	// With x0 = 10, x1 = 110 and frac = 0.25 the fill ends at 35. A fill of no width is skipped.
	int xf = x0 + (int)((x1-x0)*frac);
	if (xf > x0) Rectangle (hDC, x0, y0, xf, y1);
	// The old objects go back in first, because GDI objects must not be deleted while selected.
	SelectObject (hDC, hOldPen);
	SelectObject (hDC, hOldBrush);
	DeleteObject (hPen);
	DeleteObject (hBrush);

	char cbuf[16];
	sprintf (cbuf, "%3.0f%%", frac*100.0);
	SetTextAlign (hDC, TA_LEFT);
	TextOut (hDC, x1+6, y0, cbuf, strlen(cbuf));
}

void CentreText (HDC hDC, int x, int y, const char *text)
{
	SetTextAlign (hDC, TA_CENTER);
	TextOut (hDC, x, y, text, strlen(text));
	SetTextAlign (hDC, TA_LEFT);
}
