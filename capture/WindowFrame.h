#pragma once
// The part of a window the user sees. On Windows 10 and 11 a window's rectangle holds an
// invisible resize border of about 7 pixels left, right and below, so a window maximised on
// one monitor reaches into the next; the desktop window manager knows the visible frame.
#include <windows.h>

#include <vector>

#include "capture/VirtualScreen.h"

namespace capture {

// The window's visible frame in screen pixels: the window manager's frame where it answers,
// the window's rectangle where it does not (no composition, Wine, child windows). Empty for
// a window that is gone.
RECT VisibleFrame(HWND window);
// What a capture of the window takes on these monitors.
RECT WindowCaptureArea(HWND window, const std::vector<Monitor>& monitors);

}  // namespace capture
