/*
 * Calls OnTimer on each WM_TIMER sent to a hidden message-only window; SetEnabled starts or stops
 * the one timer, id 1.
 */
#include "ui/Timer.h"

namespace ui {

TTimer::TTimer(UINT intervalMs, bool enabled) : TControl(nullptr), interval_(intervalMs) {
    // A message-only window receives the ticks.
    CreateOwn(OwnWindowClass(L"TTimer"), 0, 0, HWND_MESSAGE);
    SetEnabled(enabled);
}

void TTimer::SetEnabled(bool enabled) {
    // Setting the same id again restarts its interval.
    if (enabled)
        ::SetTimer(Handle(), 1, interval_, nullptr);
    else
        ::KillTimer(Handle(), 1);
}

LRESULT TTimer::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        if (OnTimer) OnTimer();
        return 0;
    }
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
