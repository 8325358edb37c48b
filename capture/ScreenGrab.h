#pragma once
// The grab primitives every capture ends in: the work area, a rectangle of a drawing
// surface onto the clipboard, and a window's title as the recorder wants it.
#include <windows.h>

#include <string>

#include "ui/Handles.h"

namespace capture {

RECT WorkArea();
// Cuts r down to the work area edge by edge; the result may be empty.
void ClipToWorkArea(RECT& r);
bool IsEmptyRect(const RECT& r);

// A bitmap compatible with `format` holding r's pixels of `source` (top-left at (0, 0)).
ui::UniqueBitmap GrabRect(HDC format, HDC source, const RECT& r);
// Makes r's pixels of `source` the clipboard's one content, CF_BITMAP. An empty r, or a
// clipboard that another program holds, leaves the clipboard as it was; false then.
bool CopyRectToClipboard(HDC source, const RECT& r);
bool CopyRectToClipboard(HDC format, HDC source, const RECT& r);

// The title with every character, cut to 511 UTF-16 units as a buffer of 512 holds it
// (never inside a character).
constexpr int kWindowTitleSize = 512;
std::wstring WindowTitle(HWND window);

}  // namespace capture
