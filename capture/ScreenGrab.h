#pragma once
// The grab primitives every capture ends in: a rectangle of a drawing surface or of the
// screen onto the clipboard, and a window's title as the recorder wants it.
#include <windows.h>

#include <string>
#include <vector>

#include "capture/VirtualScreen.h"
#include "ui/Bitmap.h"
#include "ui/Handles.h"

namespace capture {

// The drawing surface of the whole desktop, every monitor, in screen coordinates.
class ScreenDC : public ui::WindowDC {
public:
    ScreenDC() : ui::WindowDC(nullptr) {}
};

// A bitmap compatible with `format` holding r's pixels of `source` (top-left at (0, 0)).
ui::UniqueBitmap GrabRect(HDC format, HDC source, const RECT& r);
// Makes r's pixels of `source` the clipboard's one content, CF_BITMAP. An empty r, or a
// clipboard that another program holds, leaves the clipboard as it was; false then.
bool CopyRectToClipboard(HDC source, const RECT& r);
bool CopyRectToClipboard(HDC format, HDC source, const RECT& r);
// The same for a rectangle of the screen: what no monitor shows of it comes out black.
bool CopyScreenRectToClipboard(const RECT& r, const std::vector<Monitor>& monitors);

// A bitmap the size of `area` whose memory has been touched once, so that a grab into it
// later pays nothing for fresh pages (under Wine that costs about as much as the grab).
// Throws a message for the user when the memory for it cannot be had.
ui::TBitmap ScreenSizedBitmap(const RECT& area);
// The screen as it is now over `area` (the virtual screen), what no monitor shows black,
// into `prepared` when it has the size of `area`. Throws as ScreenSizedBitmap.
ui::TBitmap FreezeScreen(const RECT& area, const std::vector<Monitor>& monitors, ui::TBitmap prepared = {});

// The title with every character, cut to 511 UTF-16 units as a buffer of 512 holds it
// (never inside a character).
constexpr int kWindowTitleSize = 512;
std::wstring WindowTitle(HWND window);

}  // namespace capture
