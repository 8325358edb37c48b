// Picking a window with the cursor. The main window waits just beyond the right edge of the
// whole desktop (every monitor) holding the mouse capture, so every press, move and release
// anywhere reaches its handlers. Until the press a frozen image covers every monitor; while
// the button is held an exclusive-or frame, drawn straight on the screen, follows the window
// under the cursor.
#include <memory>
#include <utility>

#include "app/VantorelMainForm.h"
#include "capture/ScreenGrab.h"
#include "capture/VantorelCaptureForm.h"
#include "capture/WindowFrame.h"
#include "ui/Application.h"
#include "ui/Exception.h"
#include "ui/Screen.h"

namespace {

constexpr DWORD kPickPauseMs = 300;
constexpr UINT kDragZOrderFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
constexpr UINT kEndZOrderFlags = SWP_NOSIZE | SWP_NOMOVE;
constexpr COLORREF kFrameColor = RGB(128, 128, 0);
constexpr int kFrameWidth = 2;

bool IsMdiChild(HWND window) { return (::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_MDICHILD) != 0; }

// The MDI frame window that holds an MDI child (through the MDI client).
HWND MdiFrameOf(HWND child) { return ::GetParent(::GetParent(child)); }

void SetZOrder(HWND window, HWND insertAfter, UINT flags) { ::SetWindowPos(window, insertAfter, 0, 0, 0, 0, flags); }

// Draws a frame just inside r; a second draw removes it.
void XorFrame(const RECT& r, int width) {
    capture::ScreenDC screen;
    ui::UniquePen pen(::CreatePen(PS_DASHDOT, width, kFrameColor));
    ui::SelectObjectScope selectBrush(screen.get(), ::GetStockObject(NULL_BRUSH));
    ui::SelectObjectScope selectPen(screen.get(), pen.get());
    int oldMode = ::SetROP2(screen.get(), R2_XORPEN);
    ::Rectangle(screen.get(), r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    ::SetROP2(screen.get(), oldMode);
}

// The activation on release repaints the window's frame and caption, and may do so between
// the frame's last two exclusive-or draws, which then leave it on the screen. The window
// paints itself anew, frame and caption included, before its pixels are taken, so the
// picture is the window as it is.
void RepaintWholly(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void ShowTaskbarWindow(bool show) { ::ShowWindow(ui::Application().OwnerWindow(), show ? SW_SHOW : SW_HIDE); }

// Posted when the pick lost the mouse capture to an activation it did not ask for.
constexpr UINT WM_RETAKEPICKCAPTURE = WM_APP + 201;

}  // namespace

void TVantorelForm::WireCaptureEvents() {
    // Under Wine an off-screen window cannot hold the X input focus; when the cover goes,
    // the desktop is made the foreground window and the capture is lost. The pick takes
    // both back, so the release still reaches this window.
    MessageMap[WM_CAPTURECHANGED] = [this](ui::TMessage&) {
        if (FPickMode) ::PostMessageW(Handle(), WM_RETAKEPICKCAPTURE, 0, 0);
    };
    MessageMap[WM_RETAKEPICKCAPTURE] = [this](ui::TMessage&) {
        if (!FPickMode || ::GetCapture() == Handle()) return;
        ::SetForegroundWindow(Handle());
        ::SetCapture(Handle());
    };
    WireDisplayEvents();
    OnMouseDown = [this](int button, unsigned shift, int x, int y) { FormMouseDown(button, shift, x, y); };
    OnMouseMove = [this](unsigned shift, int x, int y) { FormMouseMove(shift, x, y); };
    OnMouseUp = [this](int button, unsigned shift, int x, int y) { FormMouseUp(button, shift, x, y); };
}

void TVantorelForm::CMCaptureSelectWindowClick() {
    if (FPickMode || FCaptureForm) return;
    ui::Screen().SetScreenCursor(ui::crHandPoint);
    FSavedLeft = PixelBounds().left;
    FSavedTop = PixelBounds().top;
    ParkOffScreen();
    ::Sleep(kPickPauseMs);
    Hide();
    try {
        FCaptureForm = std::make_unique<TVantorelCapture>(this);
    } catch (const ui::Exception&) {
        // No frozen screen (no memory for it): the pick ends as after Esc, with the message.
        EndWindowPick();
        ShowOrHide(CheckBoxHideWindow.Checked());
        throw;
    }
    FCaptureForm->Show();
    Show();
    ::SetForegroundWindow(Handle());
    ShowTaskbarWindow(true);
    ::SetCapture(Handle());
    ui::Screen().SetScreenCursor(ui::crHandPoint);
    FPickMode = true;
}

void TVantorelForm::FormMouseDown(int, unsigned, int x, int y) {
    // A second button while dragging would draw a frame without removing the one shown.
    if (!FPickMode || FPickDragging) return;
    if (FCaptureForm) FCaptureForm->Hide();
    // Time for the programs under the cover to repaint before the frame goes on the screen.
    ::Sleep(kPickPauseMs);
    FPickedWindow = nullptr;
    FrameWindowAt(x, y, kDragZOrderFlags);
    FPickDragging = true;
}

void TVantorelForm::FormMouseMove(unsigned, int x, int y) {
    if (!FPickDragging) return;
    if (x == FLastPickX && y == FLastPickY) return;
    if (!IsOtherWindowAt(x, y)) return;
    if (FPickedWindow) FrameWindowAt(FLastPickX, FLastPickY, kDragZOrderFlags);
    FrameWindowAt(x, y, kDragZOrderFlags);
}

void TVantorelForm::FormMouseUp(int, unsigned, int, int) {
    if (!FPickDragging) return;
    bool framed = FPickedWindow != nullptr;
    FPickMode = false;
    FPickDragging = false;
    ::ReleaseCapture();
    FPickedWindow = nullptr;
    if (!framed) {
        // Nothing was under the cursor: the pick ends as if cancelled.
        EndWindowPick();
        ShowOrHide(CheckBoxHideWindow.Checked());
        return;
    }
    HWND window = FrameWindowAt(FLastPickX, FLastPickY, kEndZOrderFlags);
    if (window) {
        if (IsMdiChild(window)) {
            SetZOrder(MdiFrameOf(window), HWND_TOP, kEndZOrderFlags);
        } else {
            SetZOrder(window, HWND_TOPMOST, kEndZOrderFlags);
        }
        RepaintWholly(window);
        CaptureWindow(window);
        SetZOrder(window, HWND_NOTOPMOST, kEndZOrderFlags);
    }
    EndWindowPick();
    ApplyWindowCaptureHideRule();
}

void TVantorelForm::CancelWindowPick() {
    if (!FPickMode) return;
    bool framed = FPickDragging && FPickedWindow;
    FPickMode = false;
    FPickDragging = false;
    ::ReleaseCapture();
    if (framed) FrameWindowAt(FLastPickX, FLastPickY, kEndZOrderFlags);
    FPickedWindow = nullptr;
    EndWindowPick();
    ShowOrHide(CheckBoxHideWindow.Checked());
}

// The steps shared by every end of a pick, before the main window is shown or hidden.
void TVantorelForm::EndWindowPick() {
    FCaptureForm.reset();
    MoveToPixels(FSavedLeft, FSavedTop);
    // The monitor it came from may have gone during the pick.
    KeepOnAMonitor();
    ShowTaskbarWindow(false);
    ui::Screen().SetScreenCursor(ui::crDefault);
}

bool TVantorelForm::IsOtherWindowAt(int x, int y) const {
    POINT p{x, y};
    ::ClientToScreen(Handle(), &p);
    return ::WindowFromPoint(p) != FPickedWindow;
}

HWND TVantorelForm::FrameWindowAt(int x, int y, UINT flags) {
    POINT p{x, y};
    ::ClientToScreen(Handle(), &p);
    HWND window = ::WindowFromPoint(p);
    if (window) {
        HWND raised = IsMdiChild(window) ? MdiFrameOf(window) : window;
        SetZOrder(raised, HWND_TOPMOST, flags);
        if (raised != window) SetZOrder(window, HWND_TOP, flags);
        // Around what the capture will take, not the invisible border beyond it.
        XorFrame(capture::VisibleFrame(window), ToPixels(kFrameWidth));
        SetZOrder(raised, HWND_NOTOPMOST, flags);
    }
    FPickedWindow = window;
    FLastPickX = x;
    FLastPickY = y;
    return window;
}
