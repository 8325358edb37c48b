#pragma once
// What a window shows, measured here rather than through ui:: so that a fault there cannot
// hide itself: its place in its parent, its font, and the size of text drawn in it.
#include <windows.h>

#include <string>

#include "ui/Handles.h"

namespace windowgeometry {

inline HFONT FontOf(HWND wnd) { return reinterpret_cast<HFONT>(::SendMessageW(wnd, WM_GETFONT, 0, 0)); }

inline SIZE DrawnSize(HWND wnd, const std::wstring& text) {
    ui::WindowDC dc(wnd);
    ui::SelectObjectScope font(dc.get(), FontOf(wnd));
    RECT r{0, 0, 0, 0};
    ::DrawTextW(dc.get(), text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
    return {r.right - r.left, r.bottom - r.top};
}

inline RECT BoundsInParent(HWND wnd) {
    RECT r;
    ::GetWindowRect(wnd, &r);
    ::MapWindowPoints(nullptr, ::GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

}  // namespace windowgeometry
