// Window captures of the main window: a window's on-screen pixels onto the clipboard, the
// active-window command, and the rules that hide or show the main window afterwards.
#include "app/VantorelMainForm.h"
#include "capture/ScreenGrab.h"
#include "capture/WindowFrame.h"

namespace {
constexpr DWORD kActiveWindowWaitMs = 1000;
}

void TVantorelForm::CaptureWindow(HWND window) {
    if (!window) return;
    // What the screen shows of the window, on whichever monitors it lies, less task bars.
    std::vector<capture::Monitor> monitors = capture::Monitors();
    RECT r = capture::WindowCaptureArea(window, monitors);
    if (capture::IsEmptyRect(r)) return;
    // Stored first: the recorder runs inside the clipboard write and names the file after it.
    FWindowName = capture::WindowTitle(window);
    capture::CopyScreenRectToClipboard(r, monitors);
}

void TVantorelForm::CMCaptureActiveWindowClick() {
    Hide();
    // Time for the user's window to come to the front and for other programs to repaint.
    ::Sleep(kActiveWindowWaitMs);
    CaptureWindow(::GetForegroundWindow());
    ApplyWindowCaptureHideRule();
}

void TVantorelForm::ApplyWindowCaptureHideRule() {
    ShowOrHide(FRecording && CheckBoxHideWindow.Checked() && !FViewerActive);
}

void TVantorelForm::ShowOrHide(bool hide) {
    if (hide) {
        Hide();
        return;
    }
    Show();
    ::SetForegroundWindow(Handle());
}
