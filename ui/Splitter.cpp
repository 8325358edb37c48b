/*
 * Lets the user drag a bar to resize another control. A button press records the cursor position
 * and the control's size and captures the mouse. Each move sets the size from the distance dragged
 * and realigns the parent, and a release or lost capture ends the drag; dragStart_ of -1 means no
 * drag.
 */
#include "ui/Splitter.h"

#include <windowsx.h>

#include <algorithm>

namespace ui {

TSplitter::TSplitter(TWinContainer* parent, TAlign align, TControl* resized, int size)
    : TControl(parent), resized_(resized) {
    bool vertical = align == TAlign::Top || align == TAlign::Bottom;
    InitBounds(0, 0, vertical ? 10 : size, vertical ? size : 10);
    CreateOwn(OwnWindowClass(L"TSplitter"), WS_VISIBLE, 0);
    SetAlign(align);
}

LRESULT TSplitter::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
    bool vertical = Align() == TAlign::Top || Align() == TAlign::Bottom;
    POINT pt;
    ::GetCursorPos(&pt);
    // Screen coordinates keep the dragged distance right while realigning moves the bar itself.
    int at = vertical ? pt.y : pt.x;
    switch (msg) {
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorW(nullptr, vertical ? IDC_SIZENS : IDC_SIZEWE));
            return TRUE;
        case WM_LBUTTONDOWN:
            dragStart_ = at;
            startSize_ = vertical ? resized_->Height() : resized_->Width();
            ::SetCapture(Handle());
            return 0;
        case WM_MOUSEMOVE:
            if (dragStart_ >= 0) {
                // The size is clamped at 10, so a drag past the control's far side leaves it 10
                // instead of negative.
                int size = std::max(10, startSize_ + FromPixels(at - dragStart_));
                if (vertical)
                    resized_->SetHeight(size);
                else
                    resized_->SetWidth(size);
                Parent()->Realign();
            }
            return 0;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            // ReleaseCapture itself sends WM_CAPTURECHANGED; resetting dragStart_ first makes that
            // second pass do nothing.
            if (dragStart_ >= 0) {
                dragStart_ = -1;
                ::ReleaseCapture();
            }
            return 0;
    }
    return TControl::WndProc(msg, wp, lp);
}

}  // namespace ui
