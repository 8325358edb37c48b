#pragma once
// Display scaling. The program's figures are in units of 1/96 inch (pixels at 100 %); each
// window turns them into its own pixels. The per-monitor functions exist from Windows 10
// 1607 on; older systems get the system DPI and the plain metrics.
#include <windows.h>

namespace ui {

constexpr int kDesignDpi = 96;

// The system DPI: the primary screen's.
int SystemDpi();
// The DPI of the monitor a top-level window is on.
int WindowDpi(HWND wnd);
int SystemMetricForDpi(int index, int dpi);
// The window rectangle around a client rectangle of a window with these styles.
void AdjustWindowRectForDpi(RECT& rect, DWORD style, bool menu, DWORD exStyle, int dpi);

// Units of 1/96 inch to pixels at a DPI and back, rounded to the nearest pixel and unit, so
// that any figure comes back unchanged from its pixels (at 96 dpi and above).
inline int UnitsToPixels(int units, int dpi) { return ::MulDiv(units, dpi, kDesignDpi); }
inline int PixelsToUnits(int pixels, int dpi) { return ::MulDiv(pixels, kDesignDpi, dpi); }
// The least number of units that covers the pixels: text measured in pixels still fits.
inline int PixelsToUnitsCovering(int pixels, int dpi) { return (pixels * kDesignDpi + dpi - 1) / dpi; }

}  // namespace ui
