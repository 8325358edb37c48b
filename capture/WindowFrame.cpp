#include "capture/WindowFrame.h"

#include <dwmapi.h>

namespace capture {

RECT VisibleFrame(HWND window) {
    RECT frame{};
    if (SUCCEEDED(::DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame))) &&
        !IsEmptyRect(frame)) {
        return frame;
    }
    RECT outer{};
    if (!::GetWindowRect(window, &outer)) return {};
    return outer;
}

RECT WindowCaptureArea(HWND window, const std::vector<Monitor>& monitors) {
    // A maximised MDI child fills its frame's client area, not a monitor.
    bool topLevel = (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) == 0;
    bool maximised = topLevel && ::IsZoomed(window);
    return WindowCaptureArea(VisibleFrame(window), maximised, monitors);
}

}  // namespace capture
